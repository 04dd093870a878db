// The sender's side of the X server: finding the receiving window, sending
// it a hand-off message, and learning when its owner has handled it.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace vel::handoff {

using Clock = std::chrono::steady_clock;

class XHandoffClient {
 public:
  // Connects to the display named by $DISPLAY.
  XHandoffClient();
  ~XHandoffClient();
  XHandoffClient(const XHandoffClient&) = delete;
  XHandoffClient& operator=(const XHandoffClient&) = delete;

  bool Connected() const;
  // The first window, depth first from the root, whose _NET_WM_NAME or
  // WM_NAME is exactly this UTF-8 title; 0 when there is none.
  xcb_window_t FindWindowByTitle(const std::string& title);
  // The window's _NET_WM_PID; 0 when it does not say.
  std::int64_t WindowProcessId(xcb_window_t window);
  // The message type that a receiver registered for the channel name (GBK
  // bytes, folded as runtime/shared/message_name.h says); 0 when no client
  // of this display registered it.
  xcb_atom_t RegisteredMessageType(const std::string& gbkName);

  // The event mask under which the window takes hand-offs in on a receiving
  // thread of its own (x_receiving_names.h): the mask when the window says
  // so and someone selects it there; 0 otherwise, and then a message sent
  // without a mask reaches the window's owner.
  std::uint32_t ReceivingMask(xcb_window_t window);
  // Sent with the event mask that ReceivingMask gave.
  bool SendHandoff(xcb_window_t window, xcb_atom_t type, std::uint64_t descriptor,
                   std::uint64_t headerAddress, std::uint32_t mask = 0);
  // Asks the receiver to answer a _NET_WM_PING, sent with the same mask as
  // the hand-offs. A receiver handles its events in order, so the answer
  // means every earlier message was handled.
  bool SendPing(xcb_window_t window, std::uint32_t mask = 0);
  // Waits up to `wait` (or until the deadline) for the answer to the last
  // ping; true once it has come.
  bool PollPingAnswer(Clock::duration wait);

 private:
  xcb_atom_t Atom(const std::string& name, bool onlyIfExists);
  std::string Property(xcb_window_t window, xcb_atom_t property);
  xcb_window_t Search(xcb_window_t window, const std::string& title, int depth);
  bool IsPingAnswer(const xcb_generic_event_t* event) const;

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = 0;
  xcb_atom_t protocols_ = 0;
  xcb_atom_t ping_ = 0;
  xcb_window_t pingedWindow_ = 0;
  std::uint32_t pingStamp_ = 0;
  bool pingAnswered_ = false;
};

}  // namespace vel::handoff
