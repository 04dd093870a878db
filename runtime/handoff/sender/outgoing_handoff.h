// What a sender keeps in its own memory for one hand-off: the acknowledgement
// byte, the payload and the header "A$L&D" that points at both. The receiver
// reads and writes them directly, so the object never moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vel::handoff {

class OutgoingHandoff {
 public:
  // With the standard header for this payload.
  explicit OutgoingHandoff(std::string payload);
  OutgoingHandoff(const OutgoingHandoff&) = delete;
  OutgoingHandoff& operator=(const OutgoingHandoff&) = delete;

  std::uint64_t AckAddress() const;
  std::uint64_t PayloadAddress() const;
  std::uint64_t PayloadLength() const { return payload_.size(); }
  std::uint64_t HeaderAddress() const;
  const std::string& Header() const { return header_; }
  // Replaces the header, e.g. with one that breaks the format on purpose.
  void SetHeader(std::string header) { header_ = std::move(header); }

  bool Acknowledged() const { return ack_ == 0x02; }
  void ResetAck() { ack_ = 0; }

 private:
  volatile unsigned char ack_ = 0;
  std::string payload_;
  std::string header_;
};

// "A$L&D" in decimal for the object's own addresses and length.
std::string StandardHeader(const OutgoingHandoff& handoff);

// k (the number of digits of the process id), the process id, then the header
// length, all as one decimal number; nothing when that exceeds 64 bits.
std::optional<std::uint64_t> SenderDescriptor(std::int64_t processId, std::size_t headerLength);

}  // namespace vel::handoff
