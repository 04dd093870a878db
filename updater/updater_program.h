// The updater FTP: downloads, installs and starts the newest main program.
#pragma once

#include "runtime/runtime_services.h"

namespace vel {

// The entry routine of the updater's program image.
void StartUpdater(Runtime& rt);

}  // namespace vel
