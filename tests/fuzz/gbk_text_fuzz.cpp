// GBK conversion with the C library's iconv, as the fake runtime and the
// registration server convert. The input is taken both as GBK bytes and as
// UTF-8 text; the promises are those of gbk_promises.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/gbk_promises.h"
#include "tests/support/iconv_gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(vel::fuzz::Bytes(data, size));
  const auto decode = [](const std::string& gbk) { return vel::IconvFromGbk(gbk); };
  const auto encode = [](const std::string& utf8) { return vel::IconvToGbk(utf8); };
  vel::fuzz::CheckGbkDecoding(decode, input);
  vel::fuzz::CheckGbkRoundTrip(decode, encode, input);
  return 0;
}
