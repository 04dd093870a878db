/*
 * Converts UTF-8 to GBK with iconv and refuses any input it cannot convert completely.
 */
#include "runtime/handoff/sender/gbk_encoding.h"

#include <iconv.h>

#include <vector>

namespace vel::handoff {

std::optional<std::string> Utf8ToGbkExactly(const std::string& utf8) {
  iconv_t converter = ::iconv_open("GBK", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input = utf8;
  // Each character takes at most 2 GBK bytes and at least 1 UTF-8 byte, so 2n bytes suffice; "a"
  // gets 6.
  std::vector<char> output(input.size() * 2 + 4);
  char* in = input.data();
  char* out = output.data();
  std::size_t inLeft = input.size(), outLeft = output.size();
  const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  // Leftover input means the conversion stopped early.
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  return std::string(output.data(), output.size() - outLeft);
}

}  // namespace vel::handoff
