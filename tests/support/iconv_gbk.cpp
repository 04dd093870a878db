#include "tests/support/iconv_gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <functional>

namespace vel {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Given where conversion stopped at a byte sequence it could not convert (or
// an incomplete one at the end), appends the stand-in for it and tells how
// many bytes it covers (at least one).
using Unconvertible = std::function<std::size_t(std::string_view rest, std::string& out)>;

std::string Convert(const char* to, const char* from, std::string_view in,
                    const Unconvertible& unconvertible) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[1024];
  while (!in.empty()) {
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    int error = errno;
    out.append(buffer, outPointer);
    in.remove_prefix(in.size() - inLeft);
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    in.remove_prefix(unconvertible(in, out));
  }
  iconv_close(converter);
  return out;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 1.
std::size_t Utf8SequenceLength(std::string_view text) {
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// A lead byte and a trail byte in GBK's ranges form one character, even one
// that has no mapping; anything else is a single bad byte.
std::size_t GbkSequenceLength(std::string_view text) {
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x81 || lead > 0xFE || text.size() < 2) return 1;
  auto trail = static_cast<unsigned char>(text[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

}  // namespace

std::string IconvToGbk(std::string_view utf8) {
  return Convert("GBK", "UTF-8", utf8, [](std::string_view rest, std::string& out) {
    out += '?';
    return Utf8SequenceLength(rest);
  });
}

std::string IconvFromGbk(std::string_view gbk) {
  gbk = gbk.substr(0, gbk.find('\0'));
  return Convert("UTF-8", "GBK", gbk, [](std::string_view rest, std::string& out) {
    out += kReplacementCharacter;
    return GbkSequenceLength(rest);
  });
}

}  // namespace vel
