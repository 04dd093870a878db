// MainWindow's start-up: the order of its steps and what each leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/start_program.h"
#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

using namespace std::string_literals;

// The title MainWindow must carry from the maximise step on, and still carry when the message loop
// starts.
constexpr const char* kTitle = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1";
// The path as start-up writes it, with a forward slash after the folder. Other reads use
// "C:\\vel\\wg.ini", so the fake runtime must treat both spellings as one file.
constexpr const char* kWgIniWritten = "C:\\vel/wg.ini";
// A wg.ini from an earlier run. When a fetch fails, its [Q2] m value is the caption 按钮2 must still
// show.
constexpr const char* kPreviousWgIni = "[bb]\r\n版本号=2\r\n[Q2]\r\nm=上次的农场\r\n";

// What MainWindow looked like when start-up made one of its calls.
struct Checkpoint {
  // The name the runtime passed to onCall, such as "resized" or "ini C:\\vel\\wg.ini [Q2] m". Its
  // position in the list gives the step's order.
  std::string call;
  std::string title;
  // These defaults are what a checkpoint keeps when MainWindow cannot be found yet. A very early
  // call therefore reads as untitled, unmaximised and without tabs.
  bool maximized = false;
  int tabs = 0;
  std::size_t browsers = 0;
  std::vector<std::string> firstBrowserNavigations;
  std::string button2;
  std::string friendListUrl;
};

class StartUpTest : public MainWindowTest {
 protected:
  // Takes a snapshot of MainWindow, the tab strip, BrowserList and the friend list's URL while the
  // runtime is inside the named call. It returns before reading anything if the window is not
  // there.
  Checkpoint Look(const std::string& call) {
    Checkpoint seen;
    seen.call = call;
    Window* window = runtime.FindWindow("MainWindow");
    if (window == nullptr) return seen;
    seen.title = window->Title();
    seen.maximized = Main().IsMaximized();
    seen.tabs = Strip().Count();
    seen.browsers = TabBrowsers().size();
    // Guarded because BrowserOfTab(0) needs an entry in BrowserList. Before the first browser
    // opens, the navigation list stays empty.
    if (!program.BrowserList.empty()) {
      seen.firstBrowserNavigations = BrowserOfTab(0).Navigations();
    }
    seen.button2 = window->Any("按钮2").Text();
    seen.friendListUrl = program.friends.FriendListUrl;
    return seen;
  }

  // Records one checkpoint per runtime call that Start makes, in call order. The hook captures
  // `seen` and `this` by reference, so it is removed before returning; otherwise a later call
  // would push into a destroyed vector.
  std::vector<Checkpoint> StartWatched() {
    std::vector<Checkpoint> seen;
    runtime.onCall = [&](const std::string& call) { seen.push_back(Look(call)); };
    Start();
    runtime.onCall = nullptr;
    return seen;
  }
};

// "about:blank" as the argument makes the first browser's navigation distinguishable from the home
// page.
TEST_F(StartUpTest, StepsRunInTheirFixedOrder) {
  runtime.commandLineArguments = {"about:blank"};
  const std::vector<Checkpoint> seen = StartWatched();

  // The version check comes last and may read more; everything before it is fixed.
  const std::vector<std::string> expected = {
      "skin C:\\vel/skin.she",
      std::string("get ") + kServerFileUrl,
      std::string("write ") + kWgIniWritten,
      "resized",
      "arguments",
      "ini C:\\vel\\启动配置.ini [配置] 启动",
      "ini C:\\vel\\wg.ini [Q2] m",
      "ini C:\\vel\\wg.ini [Q3] m",
      "ini C:\\vel\\wg.ini [Q4] m",
      "ini C:\\vel\\wg.ini [Q5] m",
      "ini C:\\vel\\wg.ini [Q6] m",
      "ini C:\\vel\\wg.ini [Q7] m",
      "ini C:\\vel\\wg.ini [Q8] m",
  };
  // The version check may add calls past the fixed ones, so more are allowed. Fewer stop the test
  // before the loop indexes past the end.
  ASSERT_GE(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].call, expected[i]) << i;

  // The server file is fetched before the window has a title or is maximised.
  const Checkpoint& fetch = seen[1];
  EXPECT_EQ(fetch.title, "");
  EXPECT_FALSE(fetch.maximized);

  // By the layout step, the title, maximised state and friend-list URL are set. The strip still
  // has two tabs and no browser exists.
  const Checkpoint& maximise = seen[3];
  EXPECT_EQ(maximise.title, kTitle);
  EXPECT_TRUE(maximise.maximized);
  EXPECT_EQ(maximise.friendListUrl, std::string(kSite) + "/999/user.txt");
  EXPECT_EQ(maximise.tabs, 2) << "the placeholder tab is removed after the window is laid out";
  EXPECT_EQ(maximise.browsers, 0u) << "the first browser opens after the layout";

  // The arguments are read after the placeholder tab is gone, leaving one tab. The first browser
  // does not exist yet.
  const Checkpoint& arguments = seen[4];
  EXPECT_EQ(arguments.tabs, 1);
  EXPECT_EQ(arguments.browsers, 0u);

  // By the first start-option read, the argument's browser exists and was sent to its page once.
  // 按钮2 is still blank, so captions follow the ini reads.
  const Checkpoint& startOption = seen[5];
  EXPECT_EQ(startOption.browsers, 1u);
  EXPECT_EQ(startOption.firstBrowserNavigations, std::vector<std::string>{"about:blank"});
  EXPECT_EQ(startOption.button2, "") << "the tool buttons are captioned after the first tab";

  // After Start returns, 按钮2 carries the [Q2] m value of the default server file.
  EXPECT_EQ(Main().Any("按钮2").Text(), "农场助手");
}

// Without arguments the first tab opens kSite.
TEST_F(StartUpTest, LeavesOneMaximisedTitledWindowShowingTheHomePage) {
  Start();

  // Exactly one skin is applied and exactly one HTTP request is made, so the server file is
  // fetched once with no retry.
  EXPECT_EQ(runtime.appliedSkins, std::vector<std::string>{"C:\\vel/skin.she"});
  EXPECT_EQ(runtime.httpRequests, std::vector<std::string>{kServerFileUrl});
  EXPECT_EQ(program.friends.FriendListUrl, std::string(kSite) + "/999/user.txt");
  EXPECT_EQ(Main().Title(), kTitle);
  EXPECT_TRUE(Main().IsMaximized());

  // One tab captioned "load.." with an empty second field marks a page still loading. TabsPaired
  // checks that the strip and BrowserList agree.
  ASSERT_EQ(Strip().Tabs(), (std::vector<FakeTabStrip::Tab>{{"load..", ""}}));
  ASSERT_TRUE(TabsPaired(*this));
  EXPECT_EQ(BrowserOfTab(0).Navigations(), std::vector<std::string>{kSite});
  EXPECT_EQ(AddressBox(), kSite);

  // Laid out for the maximised client area (1024 wide) before the browser was made.
  const Rect laidOut{0, 65 + 25, 1024, 265 - 65 - 25};
  EXPECT_EQ(Main().Any("WebBrowser1").Geometry(), laidOut);
  EXPECT_EQ(BrowserOfTab(0).Geometry(), laidOut);
  // The WebBrowser1 template stays hidden; only the tab's browser is shown, with the same
  // geometry.
  EXPECT_FALSE(Main().Any("WebBrowser1").Visible());
}

// Each case gets a fresh harness because Start runs only once per window.
TEST(StartUpArgumentsTest, TheFirstArgumentOrElseTheHomePageOpens) {
  struct Case {
    std::vector<std::string> arguments;
    std::string navigated;
  };
  // No argument opens the home page. Only the first of several arguments is used, surrounding
  // blanks are trimmed, and a local path is passed on unchanged.
  const std::vector<Case> cases = {
      {{}, kSite},
      {{"about:blank"}, "about:blank"},
      {{"http://127.0.0.1:9/first", "http://127.0.0.1:9/second"}, "http://127.0.0.1:9/first"},
      {{"  about:blank  "}, "about:blank"},
      {{"D:\\外挂\\Q2"}, "D:\\外挂\\Q2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.navigated);
    MainWindowHarness w;
    w.runtime.commandLineArguments = c.arguments;
    w.Start();
    ASSERT_EQ(w.Strip().Count(), 1);
    ASSERT_TRUE(TabsPaired(w));
    EXPECT_EQ(w.BrowserOfTab(0).Navigations(), std::vector<std::string>{c.navigated});
  }
}

// An argument of blanks is an empty address: start-up opens no page, and the
// strip keeps its one free tab for the first go.
TEST_F(StartUpTest, ABlankArgumentOpensNoPageAndLeavesTheTabFree) {
  // Blanks only, which trim to an empty address.
  runtime.commandLineArguments = {"   "};
  Start();
  // An empty caption, not "load..", is what marks the tab as free.
  EXPECT_EQ(Strip().Tabs(), (std::vector<FakeTabStrip::Tab>{{"", ""}}));
  EXPECT_TRUE(program.BrowserList.empty());
  EXPECT_TRUE(TabBrowsers().empty());

  // The first go reuses the free tab rather than adding one: the count stays at one and the
  // caption becomes "load..".
  Go("about:blank");
  EXPECT_EQ(Strip().Tabs(), (std::vector<FakeTabStrip::Tab>{{"load..", ""}}));
  ASSERT_TRUE(TabsPaired(*this));
  EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
}

// ---------------------------------------------------------------------------
// The server file: stored byte for byte on a 2xx answer, kept otherwise.

struct FetchCase {
  const char* name;
  // An answer with ok false covers a non-2xx status; std::nullopt covers the server not answering.
  std::optional<HttpResponse> answer;  // none: no answer at all
};

TEST(StartUpServerFileTest, A2xxAnswerReplacesWgIniByteForByte) {
  // The s suffix keeps the bytes after the embedded zero; a plain char pointer would end the
  // string there.
  const std::string zeroInside = "[Q2]\r\nm=a\r\n\0[Q3]\r\nm=b\r\n"s;
  // The default server file sent as GBK bytes, as the site would send it.
  const std::string serverFile = FakeRuntime().ToGbk(ServerFileText());
  const std::vector<FetchCase> cases = {
      {"a GBK server file", HttpResponse{true, 200, serverFile}},
      {"an empty body", HttpResponse{true, 200, ""}},
      {"204 without a body", HttpResponse{true, 204, ""}},
      {"bytes that are no GBK", HttpResponse{true, 200, "[Q2]\r\nm=\x81\x30\xFF\r\n"}},
      {"a zero byte inside", HttpResponse{true, 200, zeroInside}},
      {"a UTF-8 byte-order mark", HttpResponse{true, 200, "\xEF\xBB\xBF[Q2]\r\nm=bom\r\n"}},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness w;
    // Every case in this list carries an answer, so dereferencing is fine here.
    w.runtime.httpResponses[kServerFileUrl] = *c.answer;
    // An older wg.ini is present first, so the test proves it gets replaced.
    w.runtime.PutText(kWgIniWritten, kPreviousWgIni);
    w.Start();

    // Read back under the backslash spelling, the file equals the body exactly. No conversion,
    // zero truncation or BOM stripping happens on write.
    EXPECT_EQ(w.runtime.ReadFile("C:\\vel\\wg.ini"), c.answer->body);
    // Unlike the file, 编辑框2 shows the body decoded from GBK.
    EXPECT_EQ(w.Main().Any("编辑框2").Text(), w.runtime.FromGbk(c.answer->body));
    // The captions come from the new copy.
    EXPECT_EQ(w.Main().Any("按钮2").Text(), w.runtime.ReadIni("C:\\vel\\wg.ini", "Q2", "m"));
  }
}

TEST(StartUpServerFileTest, AFailedFetchKeepsThePreviousWgIni) {
  const std::vector<FetchCase> cases = {
      {"no answer", std::nullopt},
      {"404", HttpResponse{false, 404, "<h1>Not Found</h1>"}},
      {"500", HttpResponse{false, 500, "[Q2]\r\nm=server error page\r\n"}},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness w;
    // Drops any response the harness prepared, so the "no answer" case really gets none.
    w.runtime.httpResponses.clear();
    if (c.answer) w.runtime.httpResponses[kServerFileUrl] = *c.answer;
    w.runtime.PutText(kWgIniWritten, kPreviousWgIni);
    // PutText has just stored this file, so value() cannot throw here.
    const std::string previous = w.runtime.ReadFile(kWgIniWritten).value();
    w.Start();

    // A failed fetch is still made once and never retried.
    EXPECT_EQ(w.runtime.httpRequests, std::vector<std::string>{kServerFileUrl});
    EXPECT_EQ(w.runtime.ReadFile(kWgIniWritten), previous);
    // On failure 编辑框2 stays empty, whereas a 2xx answer puts the body there.
    EXPECT_EQ(w.Main().Any("编辑框2").Text(), "");
    EXPECT_EQ(w.Main().Any("按钮2").Text(), "上次的农场");
    // The previous wg.ini has no [Q3], so 按钮3 stays blank.
    EXPECT_EQ(w.Main().Any("按钮3").Text(), "");
    // The rest of start-up goes on as usual.
    EXPECT_EQ(w.Main().Title(), kTitle);
    EXPECT_EQ(w.Strip().Count(), 1);
  }
}

TEST_F(StartUpTest, ToolButtonsAreCaptionedFromWgIniAndAMissingSlotStaysBlank) {
  std::string text = ServerFileText();
  // Removes the whole [Q5] section, from its header up to but not including "[Q6]". For example,
  // with [Q5] at offset 100 and [Q6] at 130, 30 characters go. This relies on ServerFileText
  // holding both headers with Q5 first.
  text.erase(text.find("[Q5]"), text.find("[Q6]") - text.find("[Q5]"));
  runtime.SetHttpBody(kServerFileUrl, runtime.ToGbk(text));
  Start();

  const std::vector<std::string> expected = {"农场助手", "牧场助手", "偷菜精灵", "",
                                             "餐厅助手", "好友管家", "挂机宝"};
  // 按钮n takes [Qn] m, found at expected[n - 2]. For example, n = 5 gives index 3, the blank left
  // by the removed [Q5].
  for (int n = 2; n <= 8; ++n) {
    EXPECT_EQ(Main().Any("按钮" + std::to_string(n)).Text(), expected[n - 2]) << n;
  }
  // 按钮9 keeps its own caption, whatever wg.ini holds.
  EXPECT_EQ(Main().Any("按钮9").Text(), "自定义软件");
}

// ---------------------------------------------------------------------------
// The start option: "启动" of "[配置]" in "启动配置.ini", read with the INI rules.

TEST(StartUpOptionTest, OnlyAStartValueOfOneStartsWithTheToolPanelHidden) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    // The value after the INI rules have dropped surrounding blanks and quotes.
    std::string value;                // what 编辑框1 holds afterwards
    bool hidden;
  };
  // Only a value that is exactly "1" after trimming hides the panel. "11", a word, an empty value,
  // another section, an empty file or no file all leave it shown.
  const std::vector<Case> cases = {
      {"1", "[配置]\r\n启动=1", "1", true},
      {"blanks around 1 are dropped", "[配置]\r\n启动= 1 ", "1", true},
      {"quotes around 1 are dropped", "[配置]\r\n启动=\"1\"\r\n", "1", true},
      {"LF line ends", "[配置]\n启动=1\n", "1", true},
      {"0", "[配置]\r\n启动=0", "0", false},
      {"a word", "[配置]\r\n启动=隐藏", "隐藏", false},
      {"11", "[配置]\r\n启动=11", "11", false},
      {"empty value", "[配置]\r\n启动=", "", false},
      {"another section", "[其他]\r\n启动=1", "", false},
      {"empty file", "", "", false},
      {"no file", std::nullopt, "", false},
  };
  // With the panel hidden, only the chrome and 按钮11 are visible. With it shown, the chrome and
  // every tool-panel control are visible.
  std::set<std::string> panelHidden = ChromeControls();
  panelHidden.insert("按钮11");
  std::set<std::string> panelShown = ChromeControls();
  panelShown.merge(ToolPanelControls());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness w;
    // Written with a forward slash; start-up reads it as "C:\\vel\\启动配置.ini", the same file in the
    // fake.
    if (c.file) w.runtime.PutText("C:\\vel/启动配置.ini", *c.file);
    w.Start();
    EXPECT_EQ(w.Main().Any("编辑框1").Text(), c.value);
    // The whole set of visible controls must match, so an extra visible control also fails.
    EXPECT_EQ(w.VisibleFormControls(), c.hidden ? panelHidden : panelShown);
  }
}

// ---------------------------------------------------------------------------
// The start routine itself.

class ExitAtLoopRuntime : public WatchedRuntime {
 public:
  // How many exit routines were registered when MainWindow was loaded.
  std::size_t exitRoutinesWhenLoaded = 0;
  std::string titleWhenLoopRan;

  // Records the count before delegating, so it reflects registrations made before the load.
  Window& LoadStartWindow(const FormDef& form) override {
    exitRoutinesWhenLoaded = exitRoutines.size();
    return WatchedRuntime::LoadStartWindow(form);
  }
  // The user closes MainWindow at once; the program ends through the exit service.
  int RunMessageLoop() override {
    // Records the title at the moment the loop starts.
    titleWhenLoopRan = FindWindow("MainWindow")->Title();
    FakeRuntime::ExitProgram(0);
  }
};

// A runtime whose loop ends the program at once, through the exit service.
TEST(StartProgramTest, RegistersTheExitRoutineBeforeMainWindowAndRunsTheLoopAfter) {
  ExitAtLoopRuntime runtime;
  runtime.siteAddress = kSite;
  runtime.SetHttpBody(kServerFileUrl, runtime.ToGbk(ServerFileText()));
  // StartProgram is expected to leave only by the FakeExit thrown from the loop. A normal return
  // is a failure.
  try {
    StartProgram(runtime);
    ADD_FAILURE() << "the message loop ended the program";
  } catch (const FakeExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  // One routine already existed at load time, so registration comes before MainWindow. The final
  // size of one shows it was not registered twice.
  EXPECT_EQ(runtime.exitRoutinesWhenLoaded, 1u);
  EXPECT_EQ(runtime.exitRoutines.size(), 1u);
  EXPECT_EQ(runtime.titleWhenLoopRan, kTitle);
}

}  // namespace
}  // namespace vel::browsertest
