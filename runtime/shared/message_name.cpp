/*
 * Folds the ASCII capitals of a GBK message name to lower case, one character at a time.
 */
#include "runtime/shared/message_name.h"

namespace vel::shared {
namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

std::string FoldMessageName(const std::string& gbkName) {
  std::string folded = gbkName;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(folded[i]);
    // The trail byte is skipped unfolded; a lead byte at the very end has none and stays as it is.
    if (IsLeadByte(byte) && i + 1 < folded.size()) {
      ++i;  // the trail byte belongs to this character
    } else if (byte >= 'A' && byte <= 'Z') {
      folded[i] = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return folded;
}

}  // namespace vel::shared
