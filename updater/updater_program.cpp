#include "updater/updater_program.h"

#include "updater/updater_window.h"

namespace vel {

void StartUpdater(Runtime& rt) {
  Updater u(rt);
  LoadUpdater(u);
  rt.RunMessageLoop();
}

// The message loop ends when UpdaterWindow closes; a download still running
// then is stopped and its partial file removed.
void LoadUpdater(Updater& u) {
  CreateDownloadMechanism(u.rt, u.download);
  u.rt.AddExitRoutine([&u] { ReleaseDownloadMechanism(u.download); });
  u.rt.LoadStartWindow(UpdaterWindowForm(u));
}

}  // namespace vel
