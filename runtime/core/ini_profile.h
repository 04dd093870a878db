// INI profile text with the rules of the Windows profile functions, on GBK bytes.
//
// The text is taken as it is stored: GBK, no conversion here. Section and key
// names match without regard to ASCII letter case (a GBK double-byte character
// is compared byte for byte, so its second byte is never folded); blanks around
// names and values are dropped; a value in matching double or single quotes
// loses them; a line without "=" holds no key; the first of two equal sections
// or keys wins. CR, LF and CRLF all end a line. A UTF-8 byte-order mark at the
// start of the text is passed over when reading and kept when writing.
#pragma once

#include <string>
#include <string_view>

namespace vel::ini {

// The value of key in section; empty when the section or the key is absent
// (an empty section or key name is never present).
std::string ReadValue(std::string_view text, std::string_view section, std::string_view key);

// Whether WriteValue can store this value: section and key are not empty,
// nothing holds a line break or a zero byte, the key holds no "=" and does not
// start with "[", and the section name holds no "]" and does not end in a
// GBK lead byte (which would take the closing "]" as its second byte).
// Anything else would change other lines of the file when read back.
bool CanWrite(std::string_view section, std::string_view key, std::string_view value);

// The whole text with key in section set to value. An existing key keeps its
// line with only the value replaced; a missing key is added after the last
// non-blank line of its section; a missing section is added at the end. Every
// other byte stays as it was; new lines end with "\r\n". When CanWrite refuses
// the arguments, the text comes back unchanged.
std::string WriteValue(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value);

}  // namespace vel::ini
