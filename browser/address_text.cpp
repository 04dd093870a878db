#include "browser/address_text.h"

#include <algorithm>
#include <cctype>

namespace vel {
namespace {

constexpr const char* kSearchPrefix = "https://www.baidu.com/s?wd=";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A blank: space, tab, line breaks and the ideographic space of Chinese
// input methods.
bool HasBlank(const std::string& text) {
  return text.find_first_of(" \t\r\n") != std::string::npos ||
         text.find("\xE3\x80\x80") != std::string::npos;
}

// A scheme: a letter, then letters, digits, "+", "-" or "." up to a colon.
// A single letter before the colon is a drive letter, which counts as well.
bool HasSchemeOrDrive(const std::string& text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

bool HasLocalhost(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("localhost") != std::string::npos;
}

bool IsUnreserved(unsigned char c) {
  return IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c)) || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

bool LooksLikeAddress(const std::string& text) {
  if (HasBlank(text)) return false;
  return HasSchemeOrDrive(text) || text.find('.') != std::string::npos || HasLocalhost(text);
}

std::string SearchAddress(const std::string& words) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = kSearchPrefix;
  for (const unsigned char c : words) {
    if (IsUnreserved(c)) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0x0F];
    }
  }
  return address;
}

std::string AddressToOpen(const std::string& text) {
  return LooksLikeAddress(text) ? text : SearchAddress(text);
}

}  // namespace vel
