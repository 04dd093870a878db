// The two pieces of a hand-off message that a sender controls. Input: the
// descriptor's 8 bytes, then the header's bytes. Promises: a descriptor that
// is taken names a positive process id of its k digits and a header length
// within 1 and kMaxHandoffHeaderLength; a header that is taken holds a
// payload length within kMaxHandoffPayloadLength, reads the same as its text
// up to the first zero byte, and reads the same again when written out.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "handoff/handoff_message.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void CheckDescriptor(std::uint64_t descriptor) {
  const std::optional<vel::SenderDescriptor> parsed = vel::ParseSenderDescriptor(descriptor);
  if (!parsed) return;
  const std::string text = std::to_string(descriptor);
  const std::size_t k = static_cast<std::size_t>(text[0] - '0');
  FUZZ_PROMISE(k >= 1 && k <= 9 && text.size() > 1 + k);
  FUZZ_PROMISE(parsed->processId > 0 && std::to_string(parsed->processId).size() <= k);
  FUZZ_PROMISE(parsed->headerLength >= 1 && parsed->headerLength <= vel::kMaxHandoffHeaderLength);
  FUZZ_PROMISE(std::stoull(text.substr(1 + k)) == parsed->headerLength);
}

void CheckHeader(const std::string& bytes) {
  const std::optional<vel::HandoffHeader> parsed = vel::ParseHandoffHeader(bytes);
  FUZZ_PROMISE(parsed == vel::ParseHandoffHeader(std::string(bytes.c_str())));
  if (!parsed) return;
  FUZZ_PROMISE(parsed->payloadLength <= vel::kMaxHandoffPayloadLength);
  const std::string written = std::to_string(parsed->ackAddress) + "$" +
                              std::to_string(parsed->payloadLength) + "&" +
                              std::to_string(parsed->payloadAddress);
  FUZZ_PROMISE(vel::ParseHandoffHeader(written) == parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t descriptor = 0;
  std::memcpy(&descriptor, data, std::min(size, sizeof descriptor));
  CheckDescriptor(descriptor);
  if (size > sizeof descriptor) {
    CheckHeader(std::string(vel::fuzz::Bytes(data + sizeof descriptor, size - sizeof descriptor)));
  } else {
    CheckHeader(std::string(vel::fuzz::Bytes(data, size)));
  }
  return 0;
}
