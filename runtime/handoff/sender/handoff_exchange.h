// One hand-off from message to acknowledgement.
#pragma once

#include "runtime/handoff/sender/outgoing_handoff.h"
#include "runtime/handoff/sender/x_handoff_client.h"

namespace vel::handoff {

struct ExchangeResult {
  bool acknowledged = false;  // the byte 0x02 arrived
  bool handled = false;       // the receiver has finished with the message
  Clock::duration toAck{};    // from sending until the byte was seen
};

// Sends the message, then a ping behind it, both with the window's receiving
// mask (XHandoffClient::ReceivingMask), and watches the acknowledgement byte
// until the receiver has handled the message or `timeout` has passed. Once
// acknowledged, it waits for the ping's answer (within the timeout) before
// returning, so that a receiver which acknowledges before it reads the
// payload can still read it.
ExchangeResult Exchange(XHandoffClient& x, xcb_window_t window, xcb_atom_t type,
                        std::uint64_t descriptor, OutgoingHandoff& handoff,
                        Clock::duration timeout);

}  // namespace vel::handoff
