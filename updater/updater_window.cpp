/*
 * Builds UpdaterWindow, whose creation starts the download of the new main program; completion
 * calls InstallMainProgram and failure calls EndFailedDownload. Every callback captures the
 * Updater by reference, and the progress callback finds the window by name on each call.
 */
#include "updater/updater_window.h"

#include "updater/main_program_install.h"

namespace vel {

FormDef UpdaterWindowForm(Updater& u) {
  FormDef form;
  form.name = kUpdaterWindowName;
  form.caption = "vel软件更新";
  form.rect = {50, 50, 333, 69};
  form.controls = DownloadProgressControls([&u] { RefreshMainProgress(u); });
  form.events.created = [&u] { StartMainDownload(u); };
  return form;
}

// A "vel.exe" left by an earlier run, complete or not, is never installed.
void StartMainDownload(Updater& u) {
  Runtime& rt = u.rt;
  DeleteScratchArchive(rt);
  const std::string previousDownload = rt.ProgramDirectory() + "\\vel.exe";
  if (rt.FileExists(previousDownload)) rt.DeleteFile(previousDownload);
  StartDownload(rt, u.download,
                {rt.SiteAddress() + "/wg/vel.exe", NewBuildPath(rt),
                 [&u] { InstallMainProgram(u); }, [&u] { EndFailedDownload(u); }});
}

void RefreshMainProgress(Updater& u) {
  Window* window = u.rt.FindWindow(kUpdaterWindowName);
  // Once the window has closed, the lookup finds nothing and the tick does nothing.
  if (window == nullptr) return;
  RefreshProgress(u.download, window->Get<ProgressBar>("进度条1"));
}

}  // namespace vel
