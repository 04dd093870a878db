// The two pieces of a hand-off message that a sender controls, and the
// limits within which they are used: the sender descriptor (message
// parameter one) and the header in the sender's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vel {

inline constexpr std::size_t kMaxHandoffHeaderLength = 256;
inline constexpr std::uint64_t kMaxHandoffPayloadLength = 1024 * 1024;

// Descriptor as decimal text: one digit k (1 to 9), k digits of the sender's
// process id, then the header length H. 4328023: process 3280, H = 23.
struct SenderDescriptor {
  std::int64_t processId = 0;
  std::size_t headerLength = 0;
  bool operator==(const SenderDescriptor&) const = default;
};

// Header text "A$L&D": acknowledgement address, payload length, payload
// address, all decimal.
struct HandoffHeader {
  std::uint64_t ackAddress = 0;
  std::uint64_t payloadLength = 0;
  std::uint64_t payloadAddress = 0;
  bool operator==(const HandoffHeader&) const = default;
};

// Nothing when the descriptor breaks the format: k outside 1 to 9, no more
// than k further digits, a process id or H that is not positive, H beyond
// kMaxHandoffHeaderLength.
std::optional<SenderDescriptor> ParseSenderDescriptor(std::uint64_t descriptor);

// The header's bytes as read; a zero byte ends the text. Nothing when there
// is no "$" with an "&" after it, when A, L or D is empty, holds anything but
// decimal digits or exceeds 64 bits, or when L exceeds kMaxHandoffPayloadLength.
std::optional<HandoffHeader> ParseHandoffHeader(const std::string& bytes);

}  // namespace vel
