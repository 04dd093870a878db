/*
 * Keeps one hand-off's acknowledgement byte, payload and header at fixed addresses, and encodes
 * those addresses and the header's length as decimal text for the receiver.
 */
#include "runtime/handoff/sender/outgoing_handoff.h"

#include <charconv>

namespace vel::handoff {
namespace {

std::uint64_t AddressOf(const volatile void* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

OutgoingHandoff::OutgoingHandoff(std::string payload) : payload_(std::move(payload)) {
  // payload_ is declared before header_, so it is already set when its address goes into the
  // header.
  header_ = StandardHeader(*this);
}

std::uint64_t OutgoingHandoff::AckAddress() const { return AddressOf(&ack_); }
std::uint64_t OutgoingHandoff::PayloadAddress() const { return AddressOf(payload_.data()); }
std::uint64_t OutgoingHandoff::HeaderAddress() const { return AddressOf(header_.data()); }

std::string StandardHeader(const OutgoingHandoff& handoff) {
  // An acknowledgement at 4096, 12 payload bytes at 8192 gives "4096$12&8192".
  return std::to_string(handoff.AckAddress()) + "$" + std::to_string(handoff.PayloadLength()) +
         "&" + std::to_string(handoff.PayloadAddress());
}

std::optional<std::uint64_t> SenderDescriptor(std::int64_t processId, std::size_t headerLength) {
  const std::string id = std::to_string(processId);
  // Process 4321 with a 15-byte header gives "4" "4321" "15", which is 4432115.
  const std::string text = std::to_string(id.size()) + id + std::to_string(headerLength);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports out of range for values past 64 bits, and that gives nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vel::handoff
