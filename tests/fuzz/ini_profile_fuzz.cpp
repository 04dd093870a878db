// INI profile text, read and written. Input: section, key, value and text,
// parted by zero bytes (the text last, so that it may hold any byte).
// Promises: a refused write gives the text back unchanged; a write reads
// back as the value stored, and every other key named in the text reads the
// same before and after.
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/ini_profile.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// What reading gives for a value as written: blanks dropped, matching quotes lost.
std::string AsRead(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Name equality of the profile rules: ASCII letters without case, GBK
// double-byte characters byte for byte.
bool NamesEqual(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto byte = static_cast<unsigned char>(a[i]);
    const bool pair = byte >= 0x81 && byte <= 0xFE && i + 1 < a.size() &&
                      static_cast<unsigned char>(a[i + 1]) >= 0x40 &&
                      static_cast<unsigned char>(a[i + 1]) != 0x7F &&
                      static_cast<unsigned char>(a[i + 1]) <= 0xFE;
    if (pair) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (std::tolower(static_cast<unsigned char>(a[i])) !=
               std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Every (section, key) that the text's lines name, roughly: a line starting
// with "[" names a section up to its "]", a line with "=" a key.
std::vector<std::pair<std::string, std::string>> NamedKeys(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = Trim(std::string_view(text).substr(begin, end - begin));
    if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
      section = std::string(line.substr(1, line.find(']') - 1));
    } else if (line.find('=') != std::string_view::npos) {
      keys.emplace_back(section, std::string(line.substr(0, line.find('='))));
    }
    begin = end + 1;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = vel::fuzz::Fields(vel::fuzz::Bytes(data, size), 4);
  const std::string& section = fields[0];
  const std::string& key = fields[1];
  const std::string& value = fields[2];
  const std::string& text = fields[3];

  (void)vel::ini::ReadValue(text, section, key);
  const std::string written = vel::ini::WriteValue(text, section, key, value);
  if (!vel::ini::CanWrite(section, key, value)) {
    FUZZ_PROMISE(written == text);
    return 0;
  }
  FUZZ_PROMISE(vel::ini::ReadValue(written, section, key) == AsRead(value));
  for (const auto& [otherSection, otherKey] : NamedKeys(text)) {
    if (NamesEqual(otherSection, section) && NamesEqual(otherKey, key)) continue;
    FUZZ_PROMISE(vel::ini::ReadValue(text, otherSection, otherKey) ==
                 vel::ini::ReadValue(written, otherSection, otherKey));
  }
  return 0;
}
