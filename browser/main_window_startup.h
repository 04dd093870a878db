// What MainWindow does while it is created, and what another process hands it.
#pragma once

#include "browser/program.h"

namespace vel {

void OnMainWindowCreated(Program& p);
void ReceiveHandOff(HandoffReceiver& r);

}  // namespace vel
