// The channel through which another process hands MainWindow an address.
//
// A sender posts the channel's registered message to MainWindow with its
// descriptor and the address of a header in its own memory; MainWindow's
// window procedure reads the header, writes the acknowledgement byte 0x02,
// reads the payload, keeps it as the channel's data and runs the channel's
// callback. Every message then goes on to the window's own procedure (the
// runtime does that once HandoffWindowProc has returned).
#pragma once

#include <cstdint>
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
};

// Makes HandoffWindowProc see every message of MainWindow first.
void SubclassMainWindow(HandoffReceiver& r);
// False, leaving the table as it was, for an empty name, a name already
// registered, a message id of 0 or of another channel, or a callback that
// another channel has.
bool RegisterHandoffChannel(HandoffReceiver& r, const std::string& name, HandoffCallback callback);
void HandoffWindowProc(HandoffReceiver& r, std::uint32_t message, std::uint64_t wParam,
                       std::uint64_t lParam);
// The last payload of the first channel of that name, as received (GBK
// bytes); empty when there is no such channel.
std::string FindHandOffData(const HandoffReceiver& r, const std::string& name);

}  // namespace vel
