// UpdaterWindow: the updater's only window, a progress bar that follows the
// download of the newest main program.
#pragma once

#include "updater/updater.h"

namespace vel {

FormDef UpdaterWindowForm(Updater& u);

// Deletes what earlier downloads left and starts the download of the main
// program into "vel.exe" beside the updater.
void StartMainDownload(Updater& u);
// The timer's tick: the bar follows the download.
void RefreshMainProgress(Updater& u);

}  // namespace vel
