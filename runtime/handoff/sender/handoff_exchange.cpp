/*
 * Runs one exchange: it resets the acknowledgement, sends the hand-off and a ping under the same
 * mask, then alternates between reading the acknowledgement byte and waiting for the ping's answer
 * until both settle or the deadline passes.
 */
#include "runtime/handoff/sender/handoff_exchange.h"

#include <algorithm>

namespace vel::handoff {
namespace {

// How often the acknowledgement byte is looked at while nothing else happens.
constexpr auto kAckPollStep = std::chrono::microseconds(50);

}  // namespace

ExchangeResult Exchange(XHandoffClient& x, xcb_window_t window, xcb_atom_t type,
                        std::uint64_t descriptor, OutgoingHandoff& handoff,
                        Clock::duration timeout) {
  ExchangeResult result;
  // Clears any acknowledgement left from an earlier exchange of the same object.
  handoff.ResetAck();
  // Both messages use one mask, so the ping follows the hand-off on the same path.
  const std::uint32_t mask = x.ReceivingMask(window);
  const Clock::time_point sent = Clock::now();
  const Clock::time_point deadline = sent + timeout;
  if (!x.SendHandoff(window, type, descriptor, handoff.HeaderAddress(), mask) ||
      !x.SendPing(window, mask)) {
    return result;
  }
  while (!result.handled) {
    if (!result.acknowledged && handoff.Acknowledged()) {
      result.acknowledged = true;
      result.toAck = Clock::now() - sent;
    }
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) break;
    // Until acknowledged, waits at most 50 µs at a time so the byte is checked often; after that,
    // it waits out the rest of the time for the answer.
    const Clock::duration wait =
        result.acknowledged ? left : std::min(left, Clock::duration(kAckPollStep));
    result.handled = x.PollPingAnswer(wait);
  }
  // The receiver writes the byte before it answers the ping.
  if (result.handled && !result.acknowledged && handoff.Acknowledged()) {
    result.acknowledged = true;
    result.toAck = Clock::now() - sent;
  }
  return result;
}

}  // namespace vel::handoff
