// The updater FTP: downloads, installs and starts the newest main program.
#pragma once

#include "updater/updater.h"

namespace vel {

// The entry routine of the updater's program image.
void StartUpdater(Runtime& rt);

// Program start without the message loop: the download state, its release
// when the program ends, and UpdaterWindow, whose creation starts the
// download. The updater must outlive the window.
void LoadUpdater(Updater& u);

}  // namespace vel
