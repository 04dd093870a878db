/*
 * Sets up the updater's test scene: a fake runtime holding the installed main program, the updater
 * and its runtime file. Starting is allowed only for an executable file whose bytes
 * LooksLikeProgram accepts. Open loads the updater, and Download and Complete play a finished
 * download through the fake downloader's events.
 */
#include "tests/updater/updater_harness.h"

#include "updater/main_program_install.h"
#include "updater/updater_program.h"

namespace vel::updatertest {

// Only an executable file that is a program starts, as on the system.
UpdaterScene::UpdaterScene() {
  runtime.siteAddress = "http://127.0.0.1:8829";
  runtime.files.Write(kMainProgramPath, kOldProgram);
  runtime.files.SetExecutable(kMainProgramPath);
  runtime.files.Write(kUpdaterPath,
                      "\x7F"
                      "ELF updater");
  runtime.files.Write("C:\\vel\\corert.fnr",
                      "\x7F"
                      "ELF runtime");
  // The lambda keeps this, which stays valid because UpdaterScene cannot be copied.
  runtime.canStart = [this](const std::string& path) {
    return runtime.files.IsExecutable(path) && LooksLikeProgram(FileAt(path));
  };
}

void UpdaterScene::Open() { LoadUpdater(updater); }

void UpdaterScene::Download(const std::string& bytes) {
  Complete(bytes, static_cast<std::int64_t>(bytes.size()));
}

void UpdaterScene::Complete(const std::string& bytes, std::int64_t announced) {
  runtime.files.Write(kNewBuildPath, bytes);
  // A negative total raises no TotalKnown event. Complete carries the size of the bytes actually
  // written.
  if (announced >= 0) Downloader().Raise(DownloadEvent::TotalKnown, announced);
  Downloader().Raise(DownloadEvent::Complete, static_cast<std::int64_t>(bytes.size()));
}

std::string UpdaterScene::FileAt(const std::string& path) {
  // A missing file reads as "<missing>", so it never equals any program's bytes.
  return runtime.files.Read(path).value_or("<missing>");
}

}  // namespace vel::updatertest
