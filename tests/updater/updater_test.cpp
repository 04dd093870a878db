// UpdaterWindow and the download of the main program: what the window shows,
// what the updater deletes before it downloads, the request, the progress,
// and the end of the updater while a download runs.
#include <gtest/gtest.h>

#include "tests/updater/updater_harness.h"
#include "updater/updater_window.h"

namespace vel::updatertest {
namespace {

TEST_F(UpdaterTest, TheWindowIsAsDesigned) {
  Open();
  const FormDef& form = Window().Form();
  EXPECT_EQ(form.caption, "vel软件更新");
  EXPECT_EQ(form.rect, (Rect{50, 50, 333, 69}));
  ASSERT_EQ(form.controls.size(), 3u);
  const auto& c = form.controls;
  EXPECT_EQ(c[0].name, "进度条1");
  EXPECT_EQ(c[0].kind, ControlKind::ProgressBar);
  EXPECT_EQ(c[0].rect, (Rect{8, 8, 312, 16}));
  EXPECT_EQ(c[1].name, "标签1");
  EXPECT_EQ(c[1].caption, "更新中...");
  EXPECT_EQ(c[1].rect, (Rect{136, 24, 96, 16}));
  EXPECT_EQ(c[2].name, "时钟");
  EXPECT_EQ(c[2].kind, ControlKind::Timer);
  EXPECT_EQ(c[2].rect, (Rect{288, 16, 26, 26}));
  EXPECT_EQ(c[2].interval, 1000);
  EXPECT_FALSE(c[2].visible);
  EXPECT_TRUE(Window().IsOpen());
}

// An old "vel.exe", complete or not, must never be taken for the new build.
TEST_F(UpdaterTest, OpeningDeletesTheScratchArchiveAndAnOldDownloadBeforeDownloading) {
  runtime.files.Write("C:\\cache\\ftp.zip", "PK old archive");
  runtime.files.Write(kNewBuildPath,
                      "\x7F"
                      "ELF half an old dow");
  // LoadUpdater's steps, with a look at the files as the download starts.
  CreateDownloadMechanism(runtime, updater.download);
  std::vector<std::string> filesAtStart;
  Downloader().onStart = [&](const DownloadRequest&) { filesAtStart = runtime.files.Files(); };
  runtime.LoadStartWindow(UpdaterWindowForm(updater));
  EXPECT_EQ(Downloader().requests.size(), 1u);
  EXPECT_EQ(filesAtStart, (std::vector<std::string>{"C:/vel/FTP.exe", "C:/vel/Lumora浏览器.exe",
                                                    "C:/vel/corert.fnr"}));
  EXPECT_EQ(FileAt(kMainProgramPath), kOldProgram);
}

TEST_F(UpdaterTest, TheRequestIsThePluginDownloadsWithTheMainProgramsSourceAndTarget) {
  runtime.siteAddress = "  http://127.0.0.1:8829";
  Open();
  const DownloadRequest& r = Downloader().requests.at(0);
  EXPECT_EQ(r.source, "http://127.0.0.1:8829/wg/vel.exe");
  EXPECT_EQ(NormalizeFakePath(r.target), NormalizeFakePath(kNewBuildPath));
  EXPECT_EQ(r.tuning1, 4096);
  EXPECT_EQ(r.tuning6, 5);
  EXPECT_EQ(r.tuning8, 5000);
  EXPECT_EQ(r.tuning9, 5000);
  EXPECT_EQ(r.tuning10, 10000);
  EXPECT_EQ(r.tuning11, 1000);
  EXPECT_EQ(r.tuning12, 10240);
  EXPECT_TRUE(r.callback);
  // Members the updater does not write keep their starting values.
  const DownloadRequest start;
  EXPECT_EQ(r.login, start.login);
  EXPECT_EQ(r.password, start.password);
  EXPECT_EQ(r.tuning7, start.tuning7);
  EXPECT_EQ(r.tuning13, start.tuning13);
  EXPECT_EQ(r.tuning14, start.tuning14);
  EXPECT_EQ(r.option17, start.option17);
  EXPECT_EQ(r.fileTypes, start.fileTypes);
  EXPECT_EQ(updater.download.TotalBytes, 0);
}

TEST_F(UpdaterTest, TheBarReadsZeroUntilTheTotalIsKnown) {
  Open();
  Downloader().receivedBytes = 700;
  Window().Tick("时钟");
  EXPECT_EQ(Bar(), 0);
  EXPECT_EQ(Downloader().Raise(DownloadEvent::TotalKnown, 1000), 0);
  Window().Tick("时钟");
  EXPECT_EQ(Bar(), 70);
  Downloader().receivedBytes = 1000;
  Window().Tick("时钟");
  EXPECT_EQ(Bar(), 100);
}

TEST_F(UpdaterTest, OtherEventsAreAnsweredWithZeroAndChangeNothing) {
  Open();
  for (int code : {5, 6, 7, 8, 9, 16, 18}) {
    EXPECT_EQ(Downloader().Raise(DownloadEvent{code}, 123), 0);
  }
  EXPECT_TRUE(runtime.messageBoxes.empty());
  EXPECT_EQ(updater.download.TotalBytes, 0);
  EXPECT_TRUE(Window().IsOpen());
}

// Closing the window ends the message loop and runs the exit routines.
TEST_F(UpdaterTest, TheEndOfTheUpdaterStopsARunningDownload) {
  Open();
  bool cancelled = false;  // the exit routines delete the downloader
  Downloader().onCancel = [&cancelled] { cancelled = true; };
  Window().Close();
  ASSERT_FALSE(runtime.exitRoutines.empty());
  for (const auto& routine : runtime.exitRoutines) routine();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(updater.download.Downloader, nullptr);
  EXPECT_FALSE(runtime.files.Exists(kNewBuildPath));
  EXPECT_EQ(FileAt(kMainProgramPath), kOldProgram);
}

}  // namespace
}  // namespace vel::updatertest
