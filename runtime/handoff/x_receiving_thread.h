// A thread with its own connection to the X server that takes in the
// hand-off messages sent to one window with kReceivingEventMask, whatever
// the user-interface thread is doing, and answers the pings sent the same
// way, so that a ping's answer still means every earlier message was handled.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace vel::handoff {

class XReceivingThread {
 public:
  // Called on the thread, in the order the messages came, with the message
  // parameters joined as SubclassHandoffWindow says.
  using Handler =
      std::function<void(std::uint32_t type, std::uint64_t wParam, std::uint64_t lParam)>;
  // Whether a message type is a hand-off; called on the thread.
  using TypeFilter = std::function<bool(std::uint32_t type)>;

  // Ready to receive when it returns: the mask is selected and the property
  // set. Nothing when the X server cannot be reached or the window is gone.
  static std::unique_ptr<XReceivingThread> Start(xcb_window_t window, TypeFilter isHandoff,
                                                 Handler handler);
  // Stops the thread, removes the property and disconnects.
  ~XReceivingThread();
  XReceivingThread(const XReceivingThread&) = delete;
  XReceivingThread& operator=(const XReceivingThread&) = delete;

 private:
  XReceivingThread(xcb_connection_t* connection, xcb_window_t window, TypeFilter isHandoff,
                   Handler handler);
  bool Prepare();
  void Run();
  void Handle(const xcb_client_message_event_t& message);
  void AnswerPing(xcb_client_message_event_t message);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  TypeFilter isHandoff_;
  Handler handler_;
  xcb_window_t root_ = 0;
  xcb_atom_t property_ = 0;
  xcb_atom_t protocols_ = 0;
  xcb_atom_t ping_ = 0;
  int wake_ = -1;  // an eventfd that ends the wait for the X server
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace vel::handoff
