// The channel through which another process hands MainWindow an address.
//
// A sender posts the channel's registered message to MainWindow with its
// descriptor and the address of a header in its own memory. The message is
// taken in in two parts. The first (FetchHandoff) may run on a thread of the
// runtime's own, while MainWindow is busy: it reads the header and the
// payload, then writes the acknowledgement byte 0x02, after which the sender
// may let its memory go. The second (DeliverHandoff) runs on the
// user-interface thread: it keeps the payload as the channel's data and runs
// the channel's callback. A message that reaches the window's own procedure
// goes on there once HandoffWindowProc has returned.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "handoff/handoff_registry.h"
#include "main_window/main_window.h"

namespace vel {

// MainWindow's side of the hand-off: the window that receives, its native
// handle once subclassed, and the channels.
struct HandoffReceiver {
  explicit HandoffReceiver(main_window::Context& mainWindow) : main(mainWindow) {}
  HandoffReceiver(const HandoffReceiver&) = delete;
  HandoffReceiver& operator=(const HandoffReceiver&) = delete;

  main_window::Context& main;
  std::uint64_t mainWindowHandle = 0;
  HandoffChannelTable HandoffRegistry;
  // Guards the registry's message ids, which FetchHandoff reads on the
  // runtime's receiving thread; everything else is the user-interface
  // thread's alone.
  mutable std::mutex messageIdsMutex;
};

// Makes HandoffWindowProc see every message of MainWindow first.
void SubclassMainWindow(HandoffReceiver& r);
// False, leaving the table as it was, for an empty name, a name already
// registered, a message id of 0 or of another channel, or a callback that
// another channel has.
bool RegisterHandoffChannel(HandoffReceiver& r, const std::string& name, HandoffCallback callback);
// The receiving part, safe on any thread: for a message of a registered
// channel from a sender that follows the format, its payload as read, the
// sender acknowledged once the payload is copied. Nothing for any other
// message, and then nothing was written into the sender.
std::optional<std::string> FetchHandoff(const HandoffReceiver& r, std::uint32_t message,
                                        std::uint64_t wParam, std::uint64_t lParam);
// The delivering part, on the user-interface thread: the payload becomes the
// data of the message's channel, whose callback then runs.
void DeliverHandoff(HandoffReceiver& r, std::uint32_t message, const std::string& payload);
// Both parts in a row.
void HandoffWindowProc(HandoffReceiver& r, std::uint32_t message, std::uint64_t wParam,
                       std::uint64_t lParam);
// The last payload of the first channel of that name, as received (GBK
// bytes); empty when there is no such channel.
std::string FindHandOffData(const HandoffReceiver& r, const std::string& name);

}  // namespace vel
