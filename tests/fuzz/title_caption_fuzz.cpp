// The tab caption cut to a number of GBK bytes. Input: one byte for the
// number of bytes (up to 39; tabs use 16), then the page title as UTF-8.
// Promises: the caption starts the title and its GBK form fits; it ends at
// a character's end, so a well-formed title gives a well-formed caption;
// and it is the longest such start: one more character would not fit.
#include <string>

#include "browser/title_caption.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_runtime.h"

namespace {

// The length of the well-formed UTF-8 character at the start of text; 0 for none.
std::size_t Utf8Character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool WellFormed(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = Utf8Character(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static vel::FakeRuntime runtime;
  const std::size_t maxBytes = data[0] % 40;
  const std::string title(vel::fuzz::Bytes(data + 1, size - 1));
  const std::string caption = vel::CutToGbkBytes(runtime, title, maxBytes);
  FUZZ_PROMISE(title.starts_with(caption));
  FUZZ_PROMISE(runtime.ToGbk(caption).size() <= maxBytes);
  if (!WellFormed(title)) return 0;
  FUZZ_PROMISE(WellFormed(caption));
  if (caption.size() < title.size()) {
    const std::size_t next = Utf8Character(std::string_view(title).substr(caption.size()));
    FUZZ_PROMISE(runtime.ToGbk(title.substr(0, caption.size() + next)).size() > maxBytes);
  }
  return 0;
}
