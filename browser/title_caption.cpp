#include "browser/title_caption.h"

#include <algorithm>

namespace vel {
namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string CutToGbkBytes(const Runtime& rt, const std::string& text, std::size_t maxBytes) {
  std::size_t gbkBytes = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length =
        std::min(Utf8SequenceLength(static_cast<unsigned char>(text[end])), text.size() - end);
    const std::size_t width = rt.ToGbk(text.substr(end, length)).size();
    if (gbkBytes + width > maxBytes) break;
    gbkBytes += width;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace vel
