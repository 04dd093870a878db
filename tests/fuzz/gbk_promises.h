// The promises of a GBK conversion, whichever library converts: decoding
// gives well-formed UTF-8, ends at the first zero byte and never drops the
// rest of the text after a bad byte; encoding then decoding gives the text
// back, with "?" for each character GBK cannot hold, and each character GBK
// holds comes back as itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"

namespace vel::fuzz {

// The length of the well-formed UTF-8 character at the start of text; 0 for
// none (overlong forms, surrogates and values beyond U+10FFFF included).
inline std::size_t Utf8Character(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                                ? 4
                                                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

// The characters of well-formed UTF-8 text; nothing when it is not.
inline std::optional<std::vector<std::string>> Utf8Characters(std::string_view text) {
  std::vector<std::string> characters;
  while (!text.empty()) {
    const std::size_t length = Utf8Character(text);
    if (length == 0) return std::nullopt;
    characters.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

// Decode: std::string(const std::string& gbk); Encode: std::string(const std::string& utf8).
template <typename Decode>
void CheckGbkDecoding(Decode decode, const std::string& gbk) {
  const std::string utf8 = decode(gbk);
  FUZZ_PROMISE(Utf8Characters(utf8).has_value());
  const std::string text = gbk.substr(0, gbk.find('\0'));
  FUZZ_PROMISE(utf8 == decode(text));
  // "\n" can be no character's second byte: after it the text goes on.
  FUZZ_PROMISE(decode(text + "\nrest").ends_with("\nrest"));
}

template <typename Decode, typename Encode>
void CheckGbkRoundTrip(Decode decode, Encode encode, const std::string& utf8) {
  const auto characters = Utf8Characters(utf8);
  if (!characters || utf8.find('\0') != std::string::npos) return;
  std::string expected;
  for (const std::string& character : *characters) {
    const std::string gbk = encode(character);
    if (gbk == "?") {
      expected += "?";
      continue;
    }
    FUZZ_PROMISE(decode(gbk) == character);
    expected += character;
  }
  FUZZ_PROMISE(decode(encode(utf8)) == expected);
}

}  // namespace vel::fuzz
