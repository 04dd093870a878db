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

#include "browser/program.h"

namespace vel {

// Makes HandoffWindowProc see every message of MainWindow first.
void SubclassMainWindow(Program& p);
// False, leaving the table as it was, for an empty name, a name already
// registered, a message id of 0 or of another channel, or a callback that
// another channel has.
bool RegisterHandoffChannel(Program& p, const std::string& name, HandoffCallback callback);
void HandoffWindowProc(Program& p, std::uint32_t message, std::uint64_t wParam,
                       std::uint64_t lParam);
// The last payload of the first channel of that name, as received (GBK
// bytes); empty when there is no such channel.
std::string FindHandOffData(Program& p, const std::string& name);

}  // namespace vel
