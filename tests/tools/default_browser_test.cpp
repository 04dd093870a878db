// DefaultBrowserWindow on the fake runtime: the registry writes of the two
// browser buttons, the start option file of the other two, the notices, and
// what a refused write does (nothing visible).
#include "tools/default_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/main_window_form.h"
#include "browser/program.h"
#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

using Write = FakeRuntime::RegistryWrite;

// Also records the registry writes that were refused, in the order tried.
class RecordingRuntime : public FakeRuntime {
 public:
  // This holds the key of every write tried, refused or not; rt.registryWrites holds only those
  // the base accepted.
  std::vector<std::string> registryAttempts;
  bool WriteRegistryString(const std::string& root, const std::string& key,
                           const std::string& valueName, const std::string& value) override {
    registryAttempts.push_back(key);
    // The key is recorded before the base decides, so refused attempts are kept; refusal and
    // recording of accepted writes stay as the base does them.
    return FakeRuntime::WriteRegistryString(root, key, valueName, value);
  }
};

// The classes in the order the writes are expected. Each class gives two writes when setting and
// one when restoring.
const std::vector<std::string> kClasses = {"htmlfile", "HTTP", "https", "InternetShortcut",
                                           "mhtmlfile"};

// For each class, the shell default verb becomes e, then e's command gets the command line. Five
// classes give ten writes, in class order.
std::vector<Write> RegisterWrites(const std::string& commandLine) {
  std::vector<Write> writes;
  for (const std::string& c : kClasses) {
    writes.push_back({"HKEY_CLASSES_ROOT", c + "\\shell", "", "e"});
    writes.push_back({"HKEY_CLASSES_ROOT", c + "\\shell\\e\\command", "", commandLine});
  }
  return writes;
}

// Only the default verb goes back to open, one write per class. The e\command values are not
// touched.
std::vector<Write> RestoreWrites() {
  std::vector<Write> writes;
  for (const std::string& c : kClasses)
    writes.push_back({"HKEY_CLASSES_ROOT", c + "\\shell", "", "open"});
  return writes;
}

// "[配置]\r\n启动=" in GBK.
const std::string kStartOptionPrefix = "[\xC5\xE4\xD6\xC3]\r\n\xC6\xF4\xB6\xAF=";

class DefaultBrowserTest : public ::testing::Test {
 protected:
  // Opens DefaultBrowserWindow and presses the buttons in turn.
  void Press(const std::vector<std::string>& buttons) {
    // The clicks run inside the modal callback, so they act on the window while ShowModal is
    // showing it.
    rt.onModal = [&](FakeWindow& window) {
      for (const std::string& button : buttons) window.Click(button);
    };
    rt.ShowModal(DefaultBrowserWindowForm(rt));
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : rt.messageBoxes) texts.push_back(call.text);
    return texts;
  }

  // The path is built from rt.programDirectory, so a test that changes that directory moves the
  // file with it.
  std::string StartOptionFile() { return rt.programDirectory + "\\启动配置.ini"; }

  RecordingRuntime rt;
};

TEST_F(DefaultBrowserTest, WindowHasFourButtonsAsDesigned) {
  const FormDef form = DefaultBrowserWindowForm(rt);
  EXPECT_EQ(form.name, "DefaultBrowserWindow");
  EXPECT_EQ(form.caption, "设置");
  EXPECT_EQ(form.rect, (Rect{50, 50, 168, 161}));
  const std::vector<std::pair<std::string, std::string>> buttons = {{"按钮1", "设置为默认浏览器"},
                                                                    {"按钮2", "取消为默认浏览器"},
                                                                    {"按钮3", "启动IE隐藏左边拦"},
                                                                    {"按钮4", "启动IE显示左边拦"}};
  ASSERT_EQ(form.controls.size(), buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i].first);
    const ControlDef& def = form.controls[i];
    EXPECT_EQ(def.name, buttons[i].first);
    EXPECT_EQ(def.kind, ControlKind::Button);
    EXPECT_EQ(def.caption, buttons[i].second);
    // The buttons are stacked 32 pixels apart from y 8, so the fourth (i 3) sits at y 104.
    EXPECT_EQ(def.rect, (Rect{8, 8 + 32 * static_cast<int>(i), 144, 24}));
  }
}

TEST_F(DefaultBrowserTest, SetButtonWarnsThenWritesTenValuesWithTheQuotedCommandLine) {
  rt.programDirectory = "C:\\Program Files\\My vel";
  rt.programFileName = "Lumora浏览器.exe";
  // 99 is a count no run reaches here, so a notice that never appears fails the check against 0.
  size_t writesBeforeNotice = 99;
  // Records how many writes existed when the notice appeared. A count of 0 shows the notice comes
  // before any write.
  rt.onMessageBox = [&](const MessageBoxCall&) { writesBeforeNotice = rt.registryWrites.size(); };

  Press({"按钮1"});

  // The program path is quoted, blanks and all, and followed by the quoted %1 placeholder.
  EXPECT_EQ(rt.registryWrites,
            RegisterWrites("\"C:\\Program Files\\My vel\\Lumora浏览器.exe\" \"%1\""));
  ASSERT_EQ(rt.messageBoxes.size(), 1u);
  EXPECT_EQ(rt.messageBoxes[0], (MessageBoxCall{"设置默认浏览器时，360等软件会提示，请选择允许", "",
                                                MessageIcon::None, MessageButtons::Ok}));
  EXPECT_EQ(writesBeforeNotice, 0u);
  // Setting passes false; restoring passes true in the next test.
  EXPECT_EQ(rt.desktopDefaultBrowserCalls, std::vector<bool>{false});
}

TEST_F(DefaultBrowserTest, CancelButtonWarnsThenMakesOpenTheDefaultVerbAndKeepsTheCommands) {
  size_t writesBeforeNotice = 99;
  rt.onMessageBox = [&](const MessageBoxCall&) { writesBeforeNotice = rt.registryWrites.size(); };

  Press({"按钮2"});  // never registered before: "open" is written all the same

  EXPECT_EQ(rt.registryWrites, RestoreWrites());
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"取消为默认浏览器时，360等软件会提示，请选择允许"});
  EXPECT_EQ(writesBeforeNotice, 0u);
  EXPECT_EQ(rt.desktopDefaultBrowserCalls, std::vector<bool>{true});

  // Only the writes are cleared. desktopDefaultBrowserCalls keeps growing, which gives true,
  // false, true below.
  rt.registryWrites.clear();
  Press({"按钮1", "按钮2"});
  // OwnCommandLine gives the command line for the fake's current program path, so the expected
  // writes follow the fixture's defaults.
  std::vector<Write> expected = RegisterWrites(OwnCommandLine(rt));
  for (const Write& write : RestoreWrites()) expected.push_back(write);
  EXPECT_EQ(rt.registryWrites, expected) << "no command line is overwritten or removed";
  EXPECT_EQ(rt.desktopDefaultBrowserCalls, (std::vector<bool>{true, false, true}));
}

TEST_F(DefaultBrowserTest, SettingAgainAfterAMoveWritesTheNewPath) {
  rt.programDirectory = "C:\\vel";
  rt.programFileName = "vel.exe";
  Press({"按钮1"});
  rt.programDirectory = "E:\\新 文件夹";
  rt.programFileName = "Lumora浏览器.exe";
  rt.registryWrites.clear();
  Press({"按钮1"});
  EXPECT_EQ(rt.registryWrites, RegisterWrites("\"E:\\新 文件夹\\Lumora浏览器.exe\" \"%1\""));
}

TEST_F(DefaultBrowserTest, RefusedRegistryWritesAreNotReportedAndTheRestAreStillTried) {
  // Three of the ten set writes and two of the five restore writes hit a refused key, so 3 + 2 = 5
  // writes go unrecorded.
  rt.refusedRegistryKeys = {"htmlfile\\shell", "https\\shell\\e\\command", "mhtmlfile\\shell"};
  Press({"按钮1", "按钮2"});

  std::vector<std::string> tried;
  for (const Write& write : RegisterWrites(OwnCommandLine(rt))) tried.push_back(write.key);
  for (const Write& write : RestoreWrites()) tried.push_back(write.key);
  // Every write is still tried, in full order. A refusal stops neither the rest of a button's
  // writes nor the next button.
  EXPECT_EQ(rt.registryAttempts, tried);
  EXPECT_EQ(rt.registryWrites.size(), tried.size() - 5);  // 2 refused of ten, 2 of five
  EXPECT_EQ(rt.messageBoxes.size(), 2u) << "only the two notices";
  EXPECT_EQ(rt.desktopDefaultBrowserCalls, (std::vector<bool>{false, true}));
}

TEST_F(DefaultBrowserTest, StartOptionButtonsRewriteTheWholeFileAndConfirm) {
  // The file starts with a second section. After a press only the prefix and the digit remain, so
  // every other line is dropped.
  rt.files.Write(StartOptionFile(), "[配置]\r\n启动=1\r\n[其他]\r\nx=y\r\n");

  Press({"按钮3"});
  // 按钮3 writes 1 and 按钮4 writes 0, with no line break after the digit.
  EXPECT_EQ(rt.files.Read(StartOptionFile()), kStartOptionPrefix + "1");
  Press({"按钮4"});
  EXPECT_EQ(rt.files.Read(StartOptionFile()), kStartOptionPrefix + "0");

  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"设置成功", "设置成功"}));
  EXPECT_EQ(rt.messageBoxes[0].icon, MessageIcon::None);
  EXPECT_EQ(rt.messageBoxes[0].title, "");
  EXPECT_TRUE(rt.registryWrites.empty());
  EXPECT_TRUE(rt.desktopDefaultBrowserCalls.empty());
  // The rewritten GBK file can still be read back by section and key through ReadIni.
  EXPECT_EQ(rt.ReadIni(StartOptionFile(), "配置", "启动"), "0");
}

TEST_F(DefaultBrowserTest, ReadOnlyProgramFolderStillConfirmsAndDoesNotCrash) {
  // With the folder read-only the option file cannot be created, yet each button still shows its
  // success notice.
  rt.files.SetReadOnly(rt.programDirectory);
  Press({"按钮3", "按钮4"});
  EXPECT_FALSE(rt.files.Exists(StartOptionFile()));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"设置成功", "设置成功"}));
}

TEST_F(DefaultBrowserTest, FileMenuEntriesSetAndRestoreWithoutNotices) {
  Program program(rt);
  const FormDef main = MainWindowForm(program);
  std::vector<MenuItemDef> items;
  for (const MenuDef& menu : main.menus) {
    // If several menus carry this name, the last one's items are kept.
    if (menu.name == "文件") items = menu.items;
  }
  ASSERT_EQ(items.size(), 2u);
  ASSERT_TRUE(items[0].click && items[1].click);
  EXPECT_EQ(items[0].caption, "设置为默认浏览器");
  EXPECT_EQ(items[1].caption, "恢复为默认浏览器");

  // The menu entries give the same writes as the buttons but show no message box.
  items[0].click();
  EXPECT_EQ(rt.registryWrites, RegisterWrites(OwnCommandLine(rt)));
  rt.registryWrites.clear();
  items[1].click();
  EXPECT_EQ(rt.registryWrites, RestoreWrites());
  EXPECT_EQ(rt.desktopDefaultBrowserCalls, (std::vector<bool>{false, true}));
  EXPECT_TRUE(rt.messageBoxes.empty());
}

}  // namespace
}  // namespace vel
