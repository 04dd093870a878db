// The seven slot buttons, their folder labels and the fixed panel controls.
#include <gtest/gtest.h>

#include "tests/plugins/plugin_harness.h"

namespace vel::plugintest {
namespace {

using Answer = MessageAnswer;

// The box each slot button shows when its plug-in can't be started. Ok leads to the download
// window; Cancel tries the copy beside the program.
const MessageBoxCall kPluginPrompt{"发现有新的版本确认要立刻更新吗？", "更新提示",
                                   MessageIcon::None, MessageButtons::OkCancel};

class PluginButtonsTest : public PluginTest {
 protected:
  // Presses a slot button; message boxes take `answers` in turn.
  void Press(int slot, std::vector<Answer> answers = {}) {
    // Answers are queued before the click because the message box is shown inside the click
    // handler.
    runtime.messageAnswers.assign(answers.begin(), answers.end());
    Main().Click("按钮" + std::to_string(slot));
  }
};

// Slot 5 is left out of the server file, so its button's caption stays empty while the others take
// their m value. Button 9's caption is fixed.
TEST_F(PluginButtonsTest, CaptionsComeFromTheServerFileAndAMissingSlotStaysBlank) {
  Serve(ServerFile("2", {2, 3, 4, 6, 7, 8}));
  Start();
  for (int n = 2; n <= 8; ++n) {
    EXPECT_EQ(Main().Any("按钮" + std::to_string(n)).Text(),
              n == 5 ? "" : "助手" + std::to_string(n));
  }
  EXPECT_EQ(Main().Any("按钮9").Text(), "自定义软件");
}

// Each of the three keys is read from a fresh wg.ini into its field before the next read.
TEST_F(PluginButtonsTest, ReadsBhFtpMlInOrderIntoTheSelectedPluginFields) {
  Start();
  std::vector<std::string> reads;
  // At each INI read, records what the three fields already hold. This shows each key lands in its
  // field before the next key is read.
  runtime.onIniRead = [&](const std::string& section, const std::string& key) {
    reads.push_back(section + "/" + key + " with [" + Field("编辑框4") + "|" + Field("编辑框5") +
                    "|" + Field("编辑框6") + "]");
  };
  // Drops the reads made during start-up so only those of the press are compared.
  runtime.iniPaths.clear();
  runtime.AllowStart("D:\\外挂\\Q4\\run.exe");
  Press(4);
  EXPECT_EQ(reads, (std::vector<std::string>{
                       "Q4/bh with [||]",
                       "Q4/ftp with [外挂\\Q4\\run.exe||]",
                       "Q4/ml with [外挂\\Q4\\run.exe|http://127.0.0.1:18829/wg/q4.zip|]",
                   }));
  EXPECT_EQ(runtime.iniPaths, std::vector<std::string>(3, "C:\\vel\\wg.ini"));
  EXPECT_EQ(Field("编辑框6"), "外挂\\Q4");
}

TEST_F(PluginButtonsTest, AnInstalledPluginStartsWithoutAnyPrompt) {
  Start();
  runtime.AllowStart("D:\\外挂\\Q2\\run.exe");
  Press(2);
  EXPECT_EQ(runtime.startAttempts, std::vector<std::string>{"D:\\外挂\\Q2\\run.exe"});
  EXPECT_TRUE(runtime.messageBoxes.empty());
  EXPECT_TRUE(runtime.modalForms.empty());
}

TEST_F(PluginButtonsTest, CancelTriesTheCopyBesideTheProgramJoinedWithoutSeparator) {
  Serve(ServerFile("2", {2, 3}) + "[Q8]\r\nbh=\\tools\\q8.exe\r\n");
  Start();
  Press(3, {Answer::Cancel});
  Press(8, {Answer::Cancel});
  EXPECT_EQ(runtime.startAttempts, (std::vector<std::string>{
                                       "D:\\外挂\\Q3\\run.exe",
                                       "C:\\vel外挂\\Q3\\run.exe",
                                       "D:\\\\tools\\q8.exe",
                                       "C:\\vel\\tools\\q8.exe",
                                   }));
  EXPECT_EQ(TakeMessages(), std::vector<MessageBoxCall>(2, kPluginPrompt));
  EXPECT_TRUE(runtime.modalForms.empty());
}

TEST_F(PluginButtonsTest, OkOpensTheDownloadWindowForTheSlotPressedLast) {
  Serve(ServerFile("2", {2}));
  Start();
  Press(2, {Answer::Cancel});
  Press(3, {Answer::Ok});  // slot 3 has no section: every field becomes empty
  EXPECT_EQ(Field("编辑框4"), "");
  EXPECT_EQ(Field("编辑框5"), "");
  EXPECT_EQ(Field("编辑框6"), "");
  EXPECT_EQ(runtime.startAttempts.back(), "D:\\");
  EXPECT_EQ(runtime.modalForms, std::vector<std::string>{"PluginUpdateWindow"});
  ASSERT_EQ(Downloader().requests.size(), 1u);
  EXPECT_EQ(Downloader().requests[0].source, "") << "an empty address still starts a download";
}

// Each folder label writes D:\外挂\Qn into the address box and opens it in a new browser tab,
// ignoring the ml value that points elsewhere for slot 4.
TEST_F(PluginButtonsTest, FolderLabelsOpenTheirFixedFolderWhateverMlSays) {
  Serve(ServerFile("2", {2, 3, 5, 6, 7, 8}) + "[Q4]\r\nml=别处\\Q4\r\n");
  Start();
  for (int n = 2; n <= 8; ++n) {
    // The tab count before the click, so each click must add exactly one tab.
    const std::size_t tabs = program.BrowserList.size();
    Main().Click("标签" + std::to_string(n));
    const std::string folder = "D:\\外挂\\Q" + std::to_string(n);
    EXPECT_EQ(Main().Any("编辑框_网址").Text(), folder);
    ASSERT_EQ(program.BrowserList.size(), tabs + 1) << "a new tab for " << folder;
    EXPECT_EQ(Main().Fake<FakeWebBrowser>(program.BrowserList.back()).Navigations().back(), folder);
  }
}

// Label 9 only shows a notice. Button 9 opens QuickLaunchWindow modally, and onModal reads its
// caption while it is open.
TEST_F(PluginButtonsTest, MoreFunctionsShowsItsNoticeAndButton9OpensQuickLaunch) {
  Start();
  Main().Click("标签9");
  const MessageBoxCall notice{
      "如果你有好的软件或功能，请到论坛本站软件版块发贴，我们能做到的，尽量添加！", "",
      MessageIcon::None, MessageButtons::Ok};
  EXPECT_EQ(TakeMessages(), std::vector<MessageBoxCall>{notice});
  std::string caption;
  runtime.onModal = [&](FakeWindow& window) { caption = window.Form().caption; };
  Main().Click("按钮9");
  EXPECT_EQ(runtime.modalForms, std::vector<std::string>{"QuickLaunchWindow"});
  EXPECT_EQ(caption, "vel设置快速启动");
}

}  // namespace
}  // namespace vel::plugintest
