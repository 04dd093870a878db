// The updater started on the fake runtime as its start routine starts it,
// short of the message loop, in a directory that holds the installed main
// program, FTP.exe and corert.fnr.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_runtime.h"
#include "updater/updater.h"

namespace vel::updatertest {

inline constexpr const char* kNewBuildPath = "C:\\vel\\vel.exe";
inline constexpr const char* kMainProgramPath = "C:\\vel\\Lumora浏览器.exe";
inline constexpr const char* kUpdaterPath = "C:\\vel\\FTP.exe";
inline const std::string kOldProgram =
    "\x7F"
    "ELF old main program";
inline const std::string kNewProgram =
    "\x7F"
    "ELF new main program, a little longer";

inline const MessageBoxCall kDownloadDoneMessage{"下载完成", "提示", MessageIcon::Information,
                                                 MessageButtons::Ok};
inline const MessageBoxCall kUpdateFailedMessage{"更新失败，点击FTP.exe尝试！或到127.0.0.1重新下载",
                                                 "", MessageIcon::None, MessageButtons::Ok};

// One updater on its own fake runtime.
class UpdaterScene {
 public:
  UpdaterScene();
  UpdaterScene(const UpdaterScene&) = delete;
  UpdaterScene& operator=(const UpdaterScene&) = delete;

  // Opens UpdaterWindow, which starts the download.
  void Open();
  FakeWindow& Window() { return runtime.WindowNamed(kUpdaterWindowName); }
  FakeDownloader& Downloader() { return *runtime.downloaders.back(); }
  int Bar() { return Window().Fake<FakeProgressBar>("进度条1").Position(); }
  // The service at work: the whole file written to the target, its size
  // announced, then completion reported.
  void Download(const std::string& bytes);
  // A file under the target and completion reported, with `announced` as
  // the total of event 3 (none when negative).
  void Complete(const std::string& bytes, std::int64_t announced);
  std::string FileAt(const std::string& path);

  FakeRuntime runtime;
  Updater updater{runtime};
};

class UpdaterTest : public ::testing::Test, public UpdaterScene {};

}  // namespace vel::updatertest
