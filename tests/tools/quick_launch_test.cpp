// QuickLaunchWindow on the fake runtime: the form's controls, captions from
// "自定标签.ini", the editor, saving all twenty values, and starting an entry.
#include "tools/quick_launch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

// Also records every INI write, in order.
class RecordingRuntime : public FakeRuntime {
 public:
  // Section, key and value of each write, in call order; the path is not kept.
  std::vector<std::tuple<std::string, std::string, std::string>> iniWrites;
  bool WriteIni(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) override {
    iniWrites.emplace_back(section, key, value);
    // The call is passed on, so the fake file system still receives the value and later reads see
    // it.
    return FakeRuntime::WriteIni(path, section, key, value);
  }
};

class QuickLaunchTest : public ::testing::Test {
 protected:
  // Opens QuickLaunchWindow and lets `act` work in it while it is open.
  FakeWindow& Open(const std::function<void(FakeWindow&)>& act = nullptr) {
    // onModal runs while the modal window is shown, so act sees it open. act is captured by
    // reference and is valid only during ShowModal.
    rt.onModal = [&](FakeWindow& window) {
      if (act) act(window);
    };
    rt.ShowModal(QuickLaunchWindowForm(rt));
    // By the time ShowModal returns the window has closed, so callers look up the closed window by
    // name to check its final state.
    return rt.WindowNamed("QuickLaunchWindow");
  }

  // Opens the editor, types names and paths of some entries, and saves.
  void Save(const std::vector<std::tuple<int, std::string, std::string>>& entries) {
    Open([&](FakeWindow& w) {
      // 按钮11 enlarges the window to show the editor, and 按钮12 saves, confirms and closes it.
      w.Click("按钮11");
      for (const auto& [entry, name, path] : entries) {
        w.Any(QuickLaunchControls(entry).nameBox).SetText(name);
        w.Any(QuickLaunchControls(entry).pathBox).SetText(path);
      }
      w.Click("按钮12");
    });
  }

  std::vector<std::string> Captions(FakeWindow& w) {
    std::vector<std::string> captions;
    // The captions of the start buttons 按钮1 to 按钮10, in order.
    for (int n = 1; n <= 10; ++n) captions.push_back(w.Any("按钮" + std::to_string(n)).Text());
    return captions;
  }

  // Joined with a backslash, because the program directory is a Windows-style path such as
  // "C:\vel" in the start tests.
  std::string File() { return rt.programDirectory + "\\自定标签.ini"; }

  RecordingRuntime rt;
};

struct ControlRow {
  std::string name;
  ControlKind kind;
  Rect rect;
  std::string caption;
};

// Every control as the window is designed, the editor rows with their
// irregular numbering included.
std::vector<ControlRow> DesignedControls() {
  std::vector<ControlRow> rows;
  for (int n = 1; n <= 10; ++n) {
    // The start buttons stand in two columns of five: 1 to 5 at x 8 and 6 to 10 at x 144. The rows
    // step by 32 from y 8, so 按钮7 has (7-1)%5 = 1 and a top of 40.
    const int left = n <= 5 ? 8 : 144;
    rows.push_back({"按钮" + std::to_string(n),
                    ControlKind::Button,
                    {left, 8 + 32 * ((n - 1) % 5), 128, 24},
                    ""});
  }
  // For each editor row, the number of its name box, path box, name label and path label. Row
  // index 5 uses 编辑框21, 编辑框12, 标签21 and 标签16, and rows 3 and 4 swap their label numbers.
  const int editor[10][4] = {{1, 6, 1, 6},     {2, 7, 2, 7},     {3, 8, 4, 9},     {4, 9, 3, 8},
                             {5, 10, 5, 10},   {21, 12, 21, 16}, {20, 13, 20, 15}, {19, 14, 19, 14},
                             {18, 15, 18, 13}, {17, 16, 17, 12}};
  for (int r = 0; r < 10; ++r) {
    // The editor rows step by 32 from y 8, so the last row, index 9, sits at y 296.
    const int top = 8 + 32 * r;
    const auto n = [&](int column) { return std::to_string(editor[r][column]); };
    rows.push_back({"编辑框" + n(0), ControlKind::EditBox, {336, top, 100, 24}, ""});
    rows.push_back({"编辑框" + n(1), ControlKind::EditBox, {496, top, 120, 24}, ""});
    rows.push_back({"标签" + n(2), ControlKind::Label, {296, top, 32, 24}, "名称："});
    rows.push_back({"标签" + n(3), ControlKind::Label, {440, top, 56, 24}, "软件路径："});
  }
  rows.push_back({"按钮11", ControlKind::Button, {224, 168, 48, 24}, "设置"});
  rows.push_back({"按钮12", ControlKind::Button, {568, 328, 48, 24}, "保存"});
  rows.push_back(
      {"标签11", ControlKind::Label, {304, 328, 256, 24}, "软件路径如：D:\\QQ2010\\Bin\\QQ.exe"});
  // The one hidden control; the start test shows that it receives the path of the entry last
  // started.
  rows.push_back({"编辑框11", ControlKind::EditBox, {24, 168, 120, 24}, ""});
  return rows;
}

TEST_F(QuickLaunchTest, FormHasEveryDesignedControl) {
  const FormDef form = QuickLaunchWindowForm(rt);
  EXPECT_EQ(form.caption, "vel设置快速启动");
  EXPECT_EQ(form.rect, (Rect{50, 50, 632, 384}));
  const std::vector<ControlRow> rows = DesignedControls();
  // The equal count, together with finding each designed name, means the form has no extra
  // control.
  ASSERT_EQ(form.controls.size(), rows.size());
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    const ControlDef* def = nullptr;
    for (const ControlDef& candidate : form.controls) {
      if (candidate.name == row.name) def = &candidate;
    }
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->kind, row.kind);
    EXPECT_EQ(def->rect, row.rect);
    EXPECT_EQ(def->caption, row.caption);
    EXPECT_EQ(def->visible, row.name != "编辑框11");
  }
}

TEST_F(QuickLaunchTest, OpensSmallWithCaptionsAndEditorBoxesFromTheFile) {
  // Sections come out of order and some keys are missing. 名字 gives a caption and the editor name,
  // 路径 gives the editor path, and any key that is absent reads as "".
  rt.PutText(File(),
             "[按键1]\r\n名字=QQ\r\n[按键4]\r\n名字=农场 助手\r\n路径=\\a.exe\r\n"
             "[按键10]\r\n名字=牧场\r\n[按键7]\r\n路径=\\只有路径.exe\r\n");
  const std::vector<std::string> names = {"QQ", "", "", "农场 助手", "", "", "", "", "", "牧场"};
  const std::vector<std::string> paths = {"", "", "", "\\a.exe", "", "", "\\只有路径.exe", "", "", ""};
  FakeWindow& w = Open([&](FakeWindow& open) {
    // Before 按钮11 is pressed, the client area is 288 by 235.
    EXPECT_EQ(open.ClientWidth(), 288);
    EXPECT_EQ(open.ClientHeight(), 235);
    open.Click("按钮11");
    for (int entry = 1; entry <= 10; ++entry) {
      SCOPED_TRACE(entry);
      EXPECT_EQ(open.Any(QuickLaunchControls(entry).nameBox).Text(), names[entry - 1]);
      EXPECT_EQ(open.Any(QuickLaunchControls(entry).pathBox).Text(), paths[entry - 1]);
    }
  });
  // The button captions equal the 名字 values, with the inner space of "农场 助手" kept.
  EXPECT_EQ(Captions(w), names);
}

TEST_F(QuickLaunchTest, WithoutAFileEveryButtonIsBlankAndStartsTheBareDirectory) {
  for (int entry = 1; entry <= 10; ++entry) {
    SCOPED_TRACE(entry);
    FakeWindow& w = Open([&](FakeWindow& open) {
      EXPECT_EQ(Captions(open), std::vector<std::string>(10, ""));
      // With no file every path is empty, so clicking a start button attempts the bare program
      // directory.
      open.Click("按钮" + std::to_string(entry));
    });
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(rt.startAttempts.back(), rt.programDirectory);
  }
  // Reading the missing file does not create it.
  EXPECT_FALSE(rt.files.Exists(File()));
}

TEST_F(QuickLaunchTest, SettingsButtonEnlargesTheWindowAndChangesNothingElse) {
  Open([&](FakeWindow& w) {
    w.Any(QuickLaunchControls(2).nameBox).SetText("typed");
    w.Click("按钮11");
    // 按钮11 only resizes the window: typed text stays, the window stays open, and nothing is
    // written.
    EXPECT_EQ(w.ClientWidth(), 632);
    EXPECT_EQ(w.ClientHeight(), 400);
    EXPECT_EQ(w.Any(QuickLaunchControls(2).nameBox).Text(), "typed");
    EXPECT_TRUE(w.IsOpen());
  });
  EXPECT_TRUE(rt.iniWrites.empty());
}

TEST_F(QuickLaunchTest, SavingEntryThreeWritesAllTwentyValuesKeepsTheOthersConfirmsAndCloses) {
  rt.PutText(File(), "[按键1]\r\n名字=旧\r\n路径=\\old.exe\r\n");
  // Only entry 3 is typed, but the editor boxes already hold entry 1 from the file.
  Save({{3, "记事本", "\\tools\\notepad.exe"}});

  const auto name = [](int entry) -> std::string {
    return entry == 1 ? "旧" : entry == 3 ? "记事本" : "";
  };
  const auto path = [](int entry) -> std::string {
    return entry == 1 ? "\\old.exe" : entry == 3 ? "\\tools\\notepad.exe" : "";
  };
  std::vector<std::tuple<std::string, std::string, std::string>> expected;
  for (int entry = 1; entry <= 10; ++entry) {
    const std::string section = "按键" + std::to_string(entry);
    expected.emplace_back(section, "名字", name(entry));
    expected.emplace_back(section, "路径", path(entry));
  }
  // Saving writes every entry from 1 to 10, name before path, from the box texts, so the empty
  // boxes write "" too.
  EXPECT_EQ(rt.iniWrites, expected);
  for (int entry = 1; entry <= 10; ++entry) {
    const std::string section = "按键" + std::to_string(entry);
    const std::string text = rt.TextOf(File());
    // Each section is written as its header, then 名字, then 路径, with CRLF between them.
    EXPECT_NE(text.find("[" + section + "]\r\n名字=" + name(entry) + "\r\n路径=" + path(entry)),
              std::string::npos)
        << section;
  }
  // Exactly one box, "保存成功", with no title, no icon and an OK button.
  EXPECT_EQ(rt.messageBoxes,
            (std::vector<MessageBoxCall>{{"保存成功", "", MessageIcon::None, MessageButtons::Ok}}));
  EXPECT_FALSE(rt.WindowNamed("QuickLaunchWindow").IsOpen());
}

TEST_F(QuickLaunchTest, SavedNamesAndPathsRoundTripAndShowAtTheNextOpening) {
  const std::vector<std::tuple<int, std::string, std::string>> entries = {
      {1, "农场助手", "\\外挂\\农场.exe"},
      {6, "QQ 2010", "D:\\QQ2010\\Bin\\QQ.exe"},
      {7, "牧场「精灵」", "\\牧场\\精灵 1.exe"},
      {10, "最后", "/opt/最后/run.sh"},
  };
  Save(entries);
  std::vector<std::string> captions(10, "");
  for (const auto& [entry, name, path] : entries) {
    captions[static_cast<size_t>(entry - 1)] = name;
    // Paths with a drive, spaces, brackets, slashes and non-ASCII characters read back verbatim.
    EXPECT_EQ(rt.ReadIni(File(), "按键" + std::to_string(entry), "路径"), path);
  }
  EXPECT_EQ(Captions(Open()), captions);

  Open([](FakeWindow& w) { w.Click("按钮7"); });
  // A start button joins the program directory and the stored path.
  EXPECT_EQ(rt.startAttempts.back(), rt.programDirectory + "\\牧场\\精灵 1.exe");
}

// Two saves, one entry each, in two openings of the window: both entries
// stay in the file and on the buttons.
TEST_F(QuickLaunchTest, ASecondSaveKeepsTheFirstEntry) {
  Save({{1, "农场", "\\farm.exe"}});
  // The second opening loads entry 1 back into its boxes, and saving all twenty values writes it
  // again.
  Save({{2, "牧场", "\\pasture.exe"}});
  for (const auto& [entry, name, path] :
       std::vector<std::tuple<int, std::string, std::string>>{{1, "农场", "\\farm.exe"},
                                                             {2, "牧场", "\\pasture.exe"}}) {
    const std::string section = "按键" + std::to_string(entry);
    EXPECT_EQ(rt.ReadIni(File(), section, "名字"), name);
    EXPECT_EQ(rt.ReadIni(File(), section, "路径"), path);
  }
  const std::vector<std::string> captions = Captions(Open());
  EXPECT_EQ(captions[0], "农场");
  EXPECT_EQ(captions[1], "牧场");
}

TEST_F(QuickLaunchTest, StartingAnEntryStartsItsPathAndClosesWhetherItStartedOrNot) {
  struct Case {
    std::string path;
    std::string started;
  };
  // Only a drive letter with a colon and a slash or backslash, or a leading '/', counts as
  // absolute. Anything else is appended to "C:\vel" without a separator, so "D:" becomes
  // "C:\velD:" and "" becomes "C:\vel".
  const std::vector<Case> cases = {
      {"\\tools\\x.exe", "C:\\vel\\tools\\x.exe"},             // below the program directory
      {"D:\\QQ2010\\Bin\\QQ.exe", "D:\\QQ2010\\Bin\\QQ.exe"},  // already absolute
      {"d:/games/x.exe", "d:/games/x.exe"},
      {"/usr/local/bin/x", "/usr/local/bin/x"},
      {"tools\\x.exe", "C:\\veltools\\x.exe"},  // appended as it stands
      {"D:", "C:\\velD:"},
      {"", "C:\\vel"},
  };
  // Whether the start succeeds or fails, the same path is attempted, 编辑框11 shows the raw stored
  // path, and the window closes.
  for (const bool startable : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + (startable ? " starts" : " fails"));
      // PutText replaces the whole file for each case.
      rt.PutText(File(), "[按键5]\r\n名字=x\r\n路径=" + c.path + "\r\n");
      rt.canStart = [&](const std::string&) { return startable; };
      FakeWindow& w = Open([](FakeWindow& open) { open.Click("按钮5"); });
      EXPECT_EQ(rt.startAttempts.back(), c.started);
      EXPECT_EQ(w.Any("编辑框11").Text(), c.path);
      EXPECT_FALSE(w.IsOpen());
    }
  }
  // A failed start shows no message box.
  EXPECT_TRUE(rt.messageBoxes.empty());
}

TEST_F(QuickLaunchTest, EachStartButtonReadsItsOwnSection) {
  std::string text;
  for (int entry = 1; entry <= 10; ++entry) {
    text += "[按键" + std::to_string(entry) + "]\r\n路径=\\p" + std::to_string(entry) + ".exe\r\n";
  }
  rt.PutText(File(), text);
  for (int entry = 1; entry <= 10; ++entry) {
    Open([&](FakeWindow& w) { w.Click(QuickLaunchControls(entry).startButton); });
    // Entry 5 starts "C:\vel\p5.exe", so no entry reads another entry's section.
    EXPECT_EQ(rt.startAttempts.back(), "C:\\vel\\p" + std::to_string(entry) + ".exe");
  }
}

TEST_F(QuickLaunchTest, ReadOnlyProgramFolderStillConfirmsAndCloses) {
  rt.files.SetReadOnly(rt.programDirectory);
  // The write fails, yet exactly one message box still appears and the window still closes.
  Save({{1, "a", "\\a.exe"}});
  EXPECT_FALSE(rt.files.Exists(File()));
  EXPECT_EQ(rt.messageBoxes.size(), 1u);
  EXPECT_FALSE(rt.WindowNamed("QuickLaunchWindow").IsOpen());
}

}  // namespace
}  // namespace vel
