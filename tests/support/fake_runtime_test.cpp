// The fake runtime's own tricky parts; everything else it does is plain
// bookkeeping that the tests of program code exercise.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

// Only name and kind are set; every other field keeps its default.
ControlDef Def(const std::string& name, ControlKind kind) {
  ControlDef def;
  def.name = name;
  def.kind = kind;
  return def;
}

FormDef Form(const std::string& name, std::vector<ControlDef> controls) {
  FormDef form;
  form.name = name;
  form.controls = std::move(controls);
  return form;
}

// The final checks show that a trailing separator names the directory and that a path prefix is no
// directory.
TEST(FakeFileSystemTest, BothSeparatorsNameOneFile) {
  FakeRuntime runtime;
  ASSERT_TRUE(runtime.WriteFile("C:\\vel/wg.ini", "x"));
  for (const char* path : {"C:\\vel\\wg.ini", "C:/vel/wg.ini", "C:\\\\vel//wg.ini"}) {
    EXPECT_EQ(runtime.ReadFile(path), "x") << path;
  }
  EXPECT_TRUE(runtime.FileExists("C:\\vel\\"));
  EXPECT_FALSE(runtime.FileExists("C:\\ve"));
}

// A mark on "D:/" covers everything below it. A move into a read-only place fails even though the
// source is writable.
TEST(FakeFileSystemTest, ReadOnlyPathsRefuseChangesBelowThem) {
  FakeRuntime runtime;
  runtime.files.Write("D:\\外挂\\a.exe", "old");
  runtime.files.SetReadOnly("D:/");
  EXPECT_FALSE(runtime.WriteFile("D:\\外挂\\a.exe", "new"));
  EXPECT_FALSE(runtime.DeleteFile("D:\\外挂\\a.exe"));
  EXPECT_FALSE(runtime.MakeDirectory("D:\\外挂\\Q2"));
  EXPECT_EQ(runtime.ReadFile("D:/外挂/a.exe"), "old");
  EXPECT_TRUE(runtime.WriteFile("C:\\a.exe", "new"));
  EXPECT_FALSE(runtime.MoveFile("C:\\a.exe", "D:\\b.exe"));
}

// Writes through the API and reads back through the other separator, then reads text placed with
// PutText, a missing key and a missing file.
TEST(FakeIniTest, ValuesRoundTripAsGbkBytes) {
  FakeRuntime runtime;
  const std::string path = runtime.programDirectory + "\\启动配置.ini";
  ASSERT_TRUE(runtime.WriteIni(path, "配置", "启动", "中文值"));
  const std::string bytes = runtime.ReadFile(path).value();
  EXPECT_NE(bytes.find(runtime.ToGbk("[配置]")), std::string::npos);
  EXPECT_NE(bytes.find(runtime.ToGbk("中文值")), std::string::npos);
  EXPECT_EQ(runtime.ReadIni(runtime.programDirectory + "/启动配置.ini", "配置", "启动"), "中文值");

  runtime.PutText(path, "[配置]\r\n启动=1\r\n");
  EXPECT_EQ(runtime.ReadIni(path, "配置", "启动"), "1");
  EXPECT_EQ(runtime.ReadIni(path, "配置", "缺少"), "");
  EXPECT_EQ(runtime.ReadIni("C:\\none.ini", "配置", "启动"), "");
}

// What the strip looked like each time its change event ran.
struct TabEvent {
  int current;
  int count;
  bool operator==(const TabEvent&) const = default;
};

// The handler reaches the strip through FindWindow and EventSource, so every event also checks
// that the strip is the event's source.
class FakeTabStripTest : public ::testing::Test {
 protected:
  FakeTabStripTest() {
    ControlDef strip = Def("tabs", ControlKind::TabStrip);
    strip.events.currentChanged = [this] {
      TabStrip& tabs = *runtime.FindWindow("W")->Get<TabStrip>(runtime.EventSource());
      events.push_back({tabs.Current(), tabs.Count()});
    };
    runtime.LoadStartWindow(Form("W", {strip}));
  }

  TabStrip& Tabs() { return runtime.WindowNamed("W").Get<TabStrip>("tabs"); }

  FakeRuntime runtime;
  std::vector<TabEvent> events;
};

TEST_F(FakeTabStripTest, RaisesChangeEventsAsQTabBarEmitsThem) {
  TabStrip& tabs = Tabs();
  tabs.Append("a");  // first tab of an empty strip becomes current
  tabs.Append("b");  // later tabs do not
  tabs.Append("c");
  EXPECT_EQ(events, (std::vector<TabEvent>{{0, 1}}));

  events.clear();
  tabs.SetCurrent(2);
  tabs.SetCurrent(2);   // already current
  tabs.SetCurrent(7);   // no such tab
  tabs.SetCurrent(-1);  // no such tab
  EXPECT_EQ(events, (std::vector<TabEvent>{{2, 3}}));

  events.clear();
  tabs.Remove(0);  // left of the current one: the index moves down
  EXPECT_EQ(events, (std::vector<TabEvent>{{1, 2}}));

  events.clear();
  tabs.Append("d");
  tabs.Remove(2);  // right of the current one
  EXPECT_TRUE(events.empty());

  // Trace: the tabs are b,c,e with c current at 1. Removing c keeps index 1 but e becomes current,
  // which is an event; the next removals give {0,1} and then {-1,0}.
  tabs.Append("e");
  tabs.SetCurrent(1);
  events.clear();
  tabs.Remove(1);  // the current one: its right neighbour takes the index
  tabs.Remove(1);  // the current and last one: the new last tab
  tabs.Remove(0);  // the only one
  tabs.Remove(0);  // none left
  EXPECT_EQ(events, (std::vector<TabEvent>{{1, 2}, {0, 1}, {-1, 0}}));
  EXPECT_EQ(tabs.Current(), -1);
}

// A designed strip starts at 0 without an event; {-2,-2} would mark any event that ran.
TEST_F(FakeTabStripTest, DesignedTabsStartWithTheFirstCurrentAndNoEvent) {
  ControlDef strip = Def("tabs", ControlKind::TabStrip);
  strip.items = {"p", "q"};
  strip.events.currentChanged = [this] { events.push_back({-2, -2}); };
  Window& window = runtime.LoadStartWindow(Form("Designed", {strip}));
  TabStrip& tabs = window.Get<TabStrip>("tabs");
  EXPECT_EQ(tabs.Count(), 2);
  EXPECT_EQ(tabs.Current(), 0);
  EXPECT_TRUE(events.empty());
}

TEST(FakeWindowTest, ClonedBrowsersGetFreshIdsAndRaiseTheTemplatesEvents) {
  FakeRuntime runtime;
  std::vector<ControlRef> sources;
  ControlDef browser = Def("WebBrowser1", ControlKind::WebBrowser);
  browser.rect = {8, 96, 136, 104};
  browser.visible = false;
  browser.events.titleChange = [&](const std::string&) {
    sources.push_back(runtime.EventSource());
  };
  ControlDef label = Def("标签1", ControlKind::Label);
  Window& window = runtime.LoadStartWindow(Form("W", {browser, label}));
  const ControlRef original = window.Any("WebBrowser1").Ref();
  window.Any("WebBrowser1").SetLeft(0);

  // Clones take the template's current geometry, so SetLeft(0) shows in them. A label or an
  // unknown name gives a none ref.
  const ControlRef first = window.Clone("WebBrowser1");
  const ControlRef second = window.Clone("WebBrowser1");
  EXPECT_TRUE(window.Clone("标签1").IsNone());
  EXPECT_TRUE(window.Clone("missing").IsNone());
  for (ControlRef ref : {first, second}) {
    EXPECT_GT(ref.control, 0);
    EXPECT_EQ(ref.window, window.Id());
    EXPECT_EQ(window.Find(ref)->Geometry(), (Rect{0, 96, 136, 104}));
    EXPECT_EQ(window.Find(ref)->Name(), "WebBrowser1");
  }
  EXPECT_NE(first, second);
  EXPECT_NE(first.control, original.control);
  EXPECT_NE(first.control, window.Any("标签1").Ref().control);
  EXPECT_EQ(window.Any("WebBrowser1").Ref(), original);

  FakeWindow& fake = runtime.WindowNamed("W");
  fake.RaiseTitleChange(second, "t");
  fake.RaiseTitleChange(original, "t");
  EXPECT_EQ(sources, (std::vector<ControlRef>{second, original}));
  EXPECT_TRUE(runtime.EventSource().IsNone());

  // After Destroy, RefsNamed lists the survivors in creation order, and raising on the destroyed
  // ref throws.
  window.Destroy(first);
  EXPECT_EQ(window.Find(first), nullptr);
  EXPECT_NE(window.Find(second), nullptr);
  EXPECT_EQ(fake.RefsNamed("WebBrowser1"), (std::vector<ControlRef>{original, second}));
  EXPECT_THROW(fake.RaiseTitleChange(first, "t"), std::logic_error);
}

TEST(FakeRuntimeTest, ExitProgramRunsTheExitRoutinesOnceThenThrows) {
  FakeRuntime runtime;
  std::vector<int> ran;
  runtime.AddExitRoutine([&] { ran.push_back(1); });
  runtime.AddExitRoutine([&] { ran.push_back(2); });
  try {
    runtime.ExitProgram(3);
    ADD_FAILURE() << "ExitProgram came back";
  } catch (const FakeExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // The second call throws without running the routines again, and exitCode holds the latest code.
  EXPECT_THROW(runtime.ExitProgram(0), FakeExit);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(runtime.exitCode, 0);
}

}  // namespace
}  // namespace vel
