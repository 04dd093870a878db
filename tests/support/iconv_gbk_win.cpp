// The same conversions on Windows, through code page 936 (GBK):
// WideCharToMultiByte and MultiByteToWideChar instead of iconv, with the
// same rules for what does not convert.
#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/win/win32_api.h"
#include "tests/support/iconv_gbk.h"

namespace vel {
namespace {

constexpr UINT kGbk = 936;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kUnmapped = 0;

// The code point of the well-formed UTF-8 sequence at the start of `text`
// and its length; a code point of -1 for a byte that starts none.
struct Decoded {
  std::int32_t codePoint;
  std::size_t length;
};

Decoded DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  if (length == 1 || length > text.size()) return {-1, 1};
  std::int32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {-1, 1};
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  constexpr std::int32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {-1, length};  // overlong, beyond Unicode, or a surrogate: one stand-in
  }
  return {codePoint, length};
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Every GBK double-byte character by lead and trail byte; kUnmapped where
// the code page has none.
using DoubleByteTable = std::array<char16_t, 0x10000>;

DoubleByteTable MakeDoubleByteTable() {
  DoubleByteTable table{};
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t wide = 0;
      if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, pair, 2, &wide, 1) == 1) {
        table[lead << 8 | trail] = static_cast<char16_t>(wide);
      }
    }
  }
  return table;
}

const DoubleByteTable& DoubleBytes() {
  static const DoubleByteTable table = MakeDoubleByteTable();
  return table;
}

void AppendUtf8(std::string& out, char16_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string IconvToGbk(std::string_view utf8) {
  // Characters beyond the Basic Multilingual Plane are not in GBK; they and
  // bytes that are not UTF-8 become "?" before the code page sees the text.
  std::wstring wide;
  wide.reserve(utf8.size());
  while (!utf8.empty()) {
    const Decoded decoded = DecodeUtf8(utf8);
    const bool usable = decoded.codePoint >= 0 && decoded.codePoint <= 0xFFFF;
    wide += usable ? static_cast<wchar_t>(decoded.codePoint) : L'?';
    utf8.remove_prefix(decoded.length);
  }
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, "?",
                      nullptr);
  return gbk;
}

std::string IconvFromGbk(std::string_view gbk) {
  gbk = gbk.substr(0, gbk.find('\0'));
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  for (std::size_t i = 0; i < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    if (lead == 0x80) {  // the euro sign, the one character of a single high byte
      AppendUtf8(out, u'\u20AC');
      ++i;
      continue;
    }
    const bool pair = IsLeadByte(lead) && i + 1 < gbk.size() &&
                      IsTrailByte(static_cast<unsigned char>(gbk[i + 1]));
    if (!pair) {
      AppendUtf8(out, kReplacement);  // a single bad byte
      ++i;
      continue;
    }
    const char16_t c = DoubleBytes()[lead << 8 | static_cast<unsigned char>(gbk[i + 1])];
    AppendUtf8(out, c == kUnmapped ? kReplacement : c);
    i += 2;
  }
  return out;
}

}  // namespace vel
