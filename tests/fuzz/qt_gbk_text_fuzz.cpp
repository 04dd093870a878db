// GBK conversion with Qt's codecs, as the runtime converts every file and
// message of vel and FTP. The input is taken both as GBK bytes and as
// UTF-8 text; the promises are those of gbk_promises.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/gbk_promises.h"
#include "runtime/text/gbk_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(vel::fuzz::Bytes(data, size));
  const auto decode = [](const std::string& gbk) { return vel::text::GbkToUtf8(gbk); };
  const auto encode = [](const std::string& utf8) { return vel::text::Utf8ToGbk(utf8); };
  vel::fuzz::CheckGbkDecoding(decode, input);
  vel::fuzz::CheckGbkRoundTrip(decode, encode, input);
  return 0;
}
