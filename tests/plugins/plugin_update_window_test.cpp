// PluginUpdateWindow and the download mechanism: the request record, the
// progress arithmetic, the completion steps and a window closed early.
#include <gtest/gtest.h>

#include "download/download_mechanism.h"
#include "plugins/server_ini.h"
#include "tests/plugins/plugin_harness.h"

namespace vel::plugintest {
namespace {

using Answer = MessageAnswer;

class PluginUpdateWindowTest : public PluginTest {
 protected:
  // Selects slot 2 as its button does and accepts the prompt; `whileOpen`
  // runs inside the window, as the user and the download service would act.
  void Update(std::function<void(FakeWindow&)> whileOpen, std::vector<Answer> answers = {}) {
    // Runs inside the modal window and is cleared afterwards, so a later modal window doesn't run
    // it again.
    runtime.onModal = std::move(whileOpen);
    // Ok answers the update prompt first; any further answers go to boxes shown inside the window.
    answers.insert(answers.begin(), Answer::Ok);
    runtime.messageAnswers.assign(answers.begin(), answers.end());
    Main().Click("按钮2");
    runtime.onModal = nullptr;
  }
  // Reads the progress bar's position; TickAndRead fires the timer first so its handler has
  // updated the bar.
  int Bar(FakeWindow& window) { return window.Fake<FakeProgressBar>("进度条1").Position(); }
  int TickAndRead(FakeWindow& window) {
    window.Tick("时钟");
    return Bar(window);
  }
};

// Checks the layout: the caption, the size, and four controls in order, with the zip component and
// the timer hidden and the timer interval at 1000 ms.
TEST_F(PluginUpdateWindowTest, TheWindowIsAsDesigned) {
  Start();
  FormDef form;
  Update([&](FakeWindow& window) { form = window.Form(); });
  EXPECT_EQ(form.caption, "外挂更新");
  EXPECT_EQ(form.rect, (Rect{50, 50, 352, 77}));
  ASSERT_EQ(form.controls.size(), 4u);
  const auto& c = form.controls;
  EXPECT_EQ(c[0].name, "进度条1");
  EXPECT_EQ(c[0].kind, ControlKind::ProgressBar);
  EXPECT_EQ(c[0].rect, (Rect{8, 8, 312, 16}));
  EXPECT_EQ(c[1].name, "标签1");
  EXPECT_EQ(c[1].caption, "更新中...");
  EXPECT_EQ(c[1].rect, (Rect{136, 24, 96, 16}));
  EXPECT_EQ(c[2].name, "ZIP压缩1");
  EXPECT_EQ(c[2].kind, ControlKind::ZipComponent);
  EXPECT_FALSE(c[2].visible);
  EXPECT_EQ(c[3].name, "时钟");
  EXPECT_EQ(c[3].kind, ControlKind::Timer);
  EXPECT_EQ(c[3].interval, 1000);
  EXPECT_FALSE(c[3].visible);
}

// Start-up alone makes the one downloader and fills its request with these values; later downloads
// leave the ones they don't set unchanged. TotalBytes starts at zero.
TEST_F(PluginUpdateWindowTest, TheRequestStartsWithItsStartingValues) {
  Start();
  ASSERT_EQ(runtime.downloaders.size(), 1u);
  const DownloadRequest& r = program.download.DownloadRequest;
  EXPECT_EQ(r.tuning1, 1);
  EXPECT_EQ(r.source, "");
  EXPECT_EQ(r.target, "");
  EXPECT_EQ(r.login, "anonymous");
  EXPECT_EQ(r.password.size(), 17u);
  EXPECT_NE(r.password.find('@'), std::string::npos);
  EXPECT_EQ(r.tuning6, 1);
  EXPECT_EQ(r.tuning7, 0);
  EXPECT_EQ(r.tuning8, 20000);
  EXPECT_EQ(r.tuning9, 20000);
  EXPECT_EQ(r.tuning10, 20000);
  EXPECT_EQ(r.tuning11, 1000);
  EXPECT_EQ(r.tuning12, 20480);
  EXPECT_EQ(r.tuning13, 1024);
  EXPECT_EQ(r.tuning14, 0);
  EXPECT_FALSE(r.callback);
  EXPECT_EQ(r.option16, "");
  EXPECT_EQ(r.option17, 1);
  EXPECT_EQ(r.fileTypes, ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm");
  EXPECT_EQ(r.option19, "");
  EXPECT_EQ(r.option20, "");
  EXPECT_EQ(program.download.TotalBytes, 0);
}

// With Ok, the members a download needs are set: the address from 编辑框5 without its surrounding
// spaces, the scratch archive as target, and a callback. Every other member keeps the value of a
// default-constructed request.
TEST_F(PluginUpdateWindowTest, EachDownloadSetsItsMembersAndKeepsTheOthers) {
  Start();
  Main().Any("编辑框4").SetText("外挂\\Q2\\run.exe");
  Main().Any("编辑框5").SetText("  http://127.0.0.1:18829/wg/q2.zip  ");
  Main().Any("编辑框6").SetText("外挂\\Q2");
  runtime.messageAnswers = {Answer::Ok};
  // Called directly instead of through a button, so it reads the fields exactly as set above.
  PromptPluginUpdate(program, program.download);

  ASSERT_EQ(Downloader().requests.size(), 1u);
  const DownloadRequest& r = Downloader().requests[0];
  const DownloadRequest start;
  EXPECT_EQ(r.tuning1, 4096);
  EXPECT_EQ(r.source, "http://127.0.0.1:18829/wg/q2.zip");
  EXPECT_EQ(r.target, kScratchArchive);
  EXPECT_EQ(r.login, start.login);
  EXPECT_EQ(r.password, start.password);
  EXPECT_EQ(r.tuning6, 5);
  EXPECT_EQ(r.tuning7, start.tuning7);
  EXPECT_EQ(r.tuning8, 5000);
  EXPECT_EQ(r.tuning9, 5000);
  EXPECT_EQ(r.tuning10, 10000);
  EXPECT_EQ(r.tuning11, 1000);
  EXPECT_EQ(r.tuning12, 10240);
  EXPECT_EQ(r.tuning13, start.tuning13);
  EXPECT_EQ(r.tuning14, start.tuning14);
  EXPECT_TRUE(r.callback);
  EXPECT_EQ(r.option16, start.option16);
  EXPECT_EQ(r.option17, start.option17);
  EXPECT_EQ(r.fileTypes, start.fileTypes);
  EXPECT_EQ(r.option19, start.option19);
  EXPECT_EQ(r.option20, start.option20);
}

// The archive of the previous download goes first; the install folder is made
// and nothing in it is removed; an empty folder value makes nothing.
TEST_F(PluginUpdateWindowTest, BeforeDownloadingDeletesTheOldArchiveAndMakesTheInstallFolder) {
  // Q3 has bh but no ml, giving the empty-folder case for the second press.
  Serve(ServerFile("2", {2}) + "[Q3]\r\nbh=q3.exe\r\n");
  Start();
  runtime.files.Write("C:\\cache\\ftp.zip", "old archive");
  runtime.files.Write("D:\\外挂\\Q2\\settings.ini", "kept");
  bool archiveGoneAtStart = false;
  // Runs once the window is open, after the steps taken before the download.
  Update([&](FakeWindow&) { archiveGoneAtStart = !runtime.files.Exists(kScratchArchive); });
  EXPECT_TRUE(archiveGoneAtStart);
  EXPECT_EQ(runtime.madeDirectories, std::vector<std::string>{"D:\\外挂\\Q2"});
  EXPECT_EQ(runtime.files.Read("D:\\外挂\\Q2\\settings.ini"), "kept");

  runtime.madeDirectories.clear();
  runtime.messageAnswers = {Answer::Ok};
  Main().Click("按钮3");  // a section whose ml is empty
  EXPECT_TRUE(runtime.madeDirectories.empty());
  EXPECT_EQ(Downloader().requests.size(), 2u);
  EXPECT_EQ(Downloader().requests[1].target, kScratchArchive);
}

// The bar follows received bytes as a percentage of the known total, with 12.5% shown as 13 and
// 99.9% as 100. Before TotalKnown, and after other event codes, it stays 0 even with 500 bytes
// received.
TEST_F(PluginUpdateWindowTest, TheBarReadsZeroUntilATotalIsKnownThenZeroToHundred) {
  Start();
  std::vector<int> positions;
  std::vector<int> answers;
  Update([&](FakeWindow& window) {
    FakeDownloader& d = Downloader();
    d.receivedBytes = 500;
    positions.push_back(TickAndRead(window));  // no total yet
    // Seven event codes other than TotalKnown, each raised with 99.
    for (int code : {5, 6, 7, 8, 9, 16, 18}) answers.push_back(d.Raise(DownloadEvent{code}, 99));
    positions.push_back(TickAndRead(window));  // other events change nothing
    answers.push_back(d.Raise(DownloadEvent::TotalKnown, 1000));
    for (std::int64_t received : {0, 125, 250, 999, 1000}) {
      d.receivedBytes = received;
      positions.push_back(TickAndRead(window));
    }
  });
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 0, 13, 25, 100, 100}));
  // Eight events in all, and each handler answers 0.
  EXPECT_EQ(answers, std::vector<int>(8, 0));
  EXPECT_EQ(TakeMessages().size(), 1u) << "the prompt only";
}

// The first download's total must not carry over: the second window's first tick reads 0 even
// though receivedBytes is still 100.
TEST_F(PluginUpdateWindowTest, ASecondDownloadForgetsTheFirstTotal) {
  Start();
  Update([&](FakeWindow&) {
    Downloader().Raise(DownloadEvent::TotalKnown, 100);
    Downloader().receivedBytes = 100;
  });
  int firstTick = -1;
  Update([&](FakeWindow& window) { firstTick = TickAndRead(window); });
  EXPECT_EQ(firstTick, 0);
}

// The steps of a finished download in order. The start at the press fails and the prompt shows. On
// Complete come an information box, unpacking the scratch archive into D:\, a 5000 ms pause and
// the done box. The plug-in is then started again after the window has closed.
TEST_F(PluginUpdateWindowTest, CompletionUnpacksPausesReportsClosesAndStartsThePlugin) {
  Start();
  std::vector<std::string> steps;
  runtime.onMessageBox = [&](const MessageBoxCall& box) {
    steps.push_back("box " + box.text + " [" + box.title + "]" +
                    (box.icon == MessageIcon::Information ? " i" : ""));
  };
  runtime.onPause = [&](int ms) { steps.push_back("pause " + std::to_string(ms)); };
  // Logs each start attempt and whether the update window is still open at that moment.
  runtime.canStart = [&](const std::string& path) {
    const bool open = runtime.FindWindow("PluginUpdateWindow") != nullptr;
    steps.push_back("start " + path + (open ? " (window open)" : ""));
    return steps.size() > 1;  // missing at the press, installed after the update
  };
  Update([&](FakeWindow& window) {
    window.Fake<FakeZip>("ZIP压缩1").onExtract = [&](const std::string& a, const std::string& t) {
      steps.push_back("unpack " + a + " into " + t);
      return true;
    };
    Downloader().Raise(DownloadEvent::TotalKnown, 10);
    Downloader().Raise(DownloadEvent::Complete, 0);
  });
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "start D:\\外挂\\Q2\\run.exe",
                       "box 发现有新的版本确认要立刻更新吗？ [更新提示]",
                       "box 下载完成 [提示] i",
                       "unpack C:\\cache/ftp.zip into D:\\",
                       "pause 5000",
                       "box 更新完成！ [] i",
                       "start D:\\外挂\\Q2\\run.exe",
                   }));
}

// When unpacking is refused the done box still shows; the plug-in start that follows fails and a
// failure box comes fourth. By then the window is closed.
TEST_F(PluginUpdateWindowTest, AnArchiveThatYieldsNoPluginEndsInTheFailureMessage) {
  Start();
  Update([&](FakeWindow& window) {
    window.Fake<FakeZip>("ZIP压缩1").extractResult = false;  // refused
    Downloader().Raise(DownloadEvent::Complete, 0);
  });
  const std::vector<MessageBoxCall> shown = TakeMessages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2].text, "更新完成！");
  EXPECT_EQ(shown[3],
            (MessageBoxCall{"更新失败，请稍后尝试！", "", MessageIcon::None, MessageButtons::Ok}));
  EXPECT_FALSE(runtime.WindowNamed("PluginUpdateWindow").IsOpen());
}

// Leaving the window before Complete cancels the download, and no box or plug-in start follows.
TEST_F(PluginUpdateWindowTest, ClosingTheWindowEarlyStopsTheDownload) {
  Start();
  bool cancelledWhileOpen = true;
  Update([&](FakeWindow& window) {
    Downloader().Raise(DownloadEvent::TotalKnown, 1000);
    Downloader().receivedBytes = 400;
    // A tick in the middle of a download must not cancel it.
    window.Tick("时钟");
    cancelledWhileOpen = Downloader().cancelled;
  });
  EXPECT_FALSE(cancelledWhileOpen);
  EXPECT_TRUE(Downloader().cancelled);
  EXPECT_EQ(TakeMessages().size(), 1u) << "the prompt only: no message after closing";
  EXPECT_EQ(runtime.startAttempts.size(), 1u) << "no plug-in started after closing";
}

}  // namespace
}  // namespace vel::plugintest
