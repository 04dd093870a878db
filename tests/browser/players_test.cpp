// What players of browser games get besides the routines of a browser:
// second-account tabs, the tab menu (mute, timed reload), page screenshots
// and the boss key, on the fake runtime.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "browser/account_window.h"
#include "browser/accounts.h"
#include "browser/boss_key.h"
#include "browser/page_screenshot.h"
#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

// Ctrl and Shift together, the modifiers of the new-account-tab and screenshot shortcuts.
constexpr int kCtrlShift = kModifierControl | kModifierShift;

class PlayersTest : public MainWindowTest {
 protected:
  PlayersTest() { Start(); }

  // Ctrl+Shift+N, the proposed name accepted (as Enter does).
  void NewAccountTabByKey() { ASSERT_TRUE(Main().PressShortcut('N', kCtrlShift)); }

  FakeWebBrowser& Tab(int k) { return BrowserOfTab(k); }
  TabMarks MarksOfTab(int k) { return Strip().Marks(k); }
};

// ---- Second-account tabs -------------------------------------------------------

TEST_F(PlayersTest, NewAccountTabAsksForANameAndOpensTheHomePageInThatAccount) {
  // With no text answers queued the proposed name is accepted, so the new tab's account is 小号1.
  NewAccountTabByKey();
  ASSERT_EQ(runtime.textQuestions.size(), 1u);
  EXPECT_EQ(runtime.textQuestions[0].initial, "小号1");
  ASSERT_EQ(Strip().Count(), 2);
  ASSERT_TRUE(TabsPaired(*this));
  EXPECT_EQ(CurrentBrowser().Account(), "小号1");
  // An account tab opens on the site's home page, which is the site address with a trailing slash.
  EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{std::string(kSite) + "/"});
  EXPECT_EQ(Tab(0).Account(), "");
  EXPECT_TRUE(MarksOfTab(1).account);
  EXPECT_EQ(MarksOfTab(1).accountColour, AccountColour("小号1"));
  EXPECT_FALSE(MarksOfTab(0).account);

  // The caption stays the title's; the hint names the account.
  Main().RaiseTitleChange(program.BrowserList[1], "农场");
  EXPECT_EQ(Strip().Caption(1), "农场");
  EXPECT_NE(Strip().Hint(1).find("小号1"), std::string::npos);
  // rfind at position 0 returns 0 only when the hint begins with the title.
  EXPECT_EQ(Strip().Hint(1).rfind("农场", 0), 0u);

  // The next proposal is a name no account has yet.
  NewAccountTabByKey();
  EXPECT_EQ(runtime.textQuestions.back().initial, "小号2");
  EXPECT_EQ(CurrentBrowser().Account(), "小号2");
}

// A cancelled or blank answer opens nothing and shows nothing. A name with a path separator or ..
// is refused with one message box. In every case no web account is created.
TEST_F(PlayersTest, AQuestionCancelledBlankOrRefusedOpensNoTab) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, false},
      {"blank", std::string("   "), false},
      {"path separator", std::string("a/b"), true},
      {"dot dot", std::string(".."), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared each round so the warning count belongs to this case alone; each case queues exactly
    // one answer.
    runtime.messageBoxes.clear();
    runtime.textAnswers = {c.answer};
    NewAccountTabByKey();
    EXPECT_EQ(Strip().Count(), 1);
    EXPECT_EQ(runtime.messageBoxes.size(), c.warned ? 1u : 0u);
    EXPECT_TRUE(runtime.webAccounts.empty());
  }
}

TEST_F(PlayersTest, ANewTabTakesTheAccountOfTheTabCurrentWhenItOpens) {
  struct Case {
    const char* gesture;
    std::function<void(PlayersTest&)> open;
  };
  const std::vector<Case> cases = {
      {"typed address", [](PlayersTest& t) { t.Go("http://127.0.0.1:9/typed"); }},
      {"toolbar 官网", [](PlayersTest& t) { t.Main().ClickToolButton("工具条_操作", 7); }},
      {"toolbar 百度", [](PlayersTest& t) { t.Main().ClickToolButton("工具条_操作", 8); }},
      {"Ctrl+T", [](PlayersTest& t) { t.Main().PressShortcut('T', kModifierControl); }},
      {"pop-up", [](PlayersTest& t) { t.Main().RaiseNewWindow(t.program.CurrentBrowser); }},
  };
  NewAccountTabByKey();  // tab 1: 小号1; tab 0: main
  for (const Case& c : cases) {
    // Every gesture runs from the main tab and from the account tab, so tabs pile up. The new tab
    // is appended, so it sits at index before.
    for (int from : {0, 1}) {
      SCOPED_TRACE(std::string(c.gesture) + (from == 0 ? " from main" : " from 小号1"));
      Strip().SetCurrent(from);
      // The expected account is read before the gesture, from the tab that is current at that
      // moment.
      const std::string expected = Tab(from).Account();
      const int before = Strip().Count();
      c.open(*this);
      ASSERT_EQ(Strip().Count(), before + 1);
      ASSERT_TRUE(TabsPaired(*this));
      EXPECT_EQ(CurrentBrowser().Account(), expected);
      EXPECT_EQ(MarksOfTab(before).account, !expected.empty());
    }
  }
}

TEST_F(PlayersTest, APopUpTakesTheAccountOfThePageThatAsksEvenInABackgroundTab) {
  NewAccountTabByKey();
  const ControlRef accountBrowser = program.BrowserList[1];
  Strip().SetCurrent(0);
  // The pop-up is raised by the account tab while tab 0 is current, yet the new tab still takes
  // 小号1.
  Main().RaiseNewWindow(accountBrowser);
  EXPECT_EQ(CurrentBrowser().Account(), "小号1");
  // Only that once: the next go from the main tab is the main account's.
  Strip().SetCurrent(0);
  Go("http://127.0.0.1:9/next");
  EXPECT_EQ(CurrentBrowser().Account(), "");
}

TEST_F(PlayersTest, DeletingAnAccountClosesItsTabsOnlyAfterConfirmationAndRemovesIt) {
  NewAccountTabByKey();             // tab 1: 小号1
  // Going from tab 1 makes tab 2 a 小号1 tab too; after switching, the next go makes tab 3 a main
  // tab.
  Go("http://127.0.0.1:9/second");  // tab 2: 小号1 as well
  Strip().SetCurrent(0);
  Go("http://127.0.0.1:9/main");    // tab 3: main
  ASSERT_EQ(Strip().Count(), 4);

  // The first pass cancels the confirmation and must delete nothing. The second confirms, so 小号1
  // is deleted once and both its tabs close, leaving tab 0 and the former tab 3.
  for (MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    SCOPED_TRACE(answer == MessageAnswer::Ok ? "confirmed" : "cancelled");
    runtime.messageAnswers = {answer};
    // onModal drives the account window while it is open: it selects the only row, presses delete,
    // then close. The confirmation's answer comes from messageAnswers.
    runtime.onModal = [](FakeWindow& window) {
      auto& list = window.Fake<FakeReportList>(kAccountList);
      ASSERT_EQ(list.RowCount(), 1);
      EXPECT_EQ(list.Cell(0, 0), "小号1");
      list.SelectRow(0);
      window.Click("按钮_删除");
      window.Click("按钮_关闭");
    };
    Main().ClickMenuItem("小号管理");
  }
  EXPECT_EQ(runtime.deletedAccounts, std::vector<std::string>{"小号1"});
  EXPECT_TRUE(runtime.webAccounts.empty());
  ASSERT_EQ(Strip().Count(), 2);
  ASSERT_TRUE(TabsPaired(*this));
  EXPECT_EQ(Tab(0).Account(), "");
  EXPECT_EQ(Tab(1).Navigations(), std::vector<std::string>{"http://127.0.0.1:9/main"});
}

TEST_F(PlayersTest, AccountWindowOpensATabInTheChosenAccount) {
  runtime.webAccounts = {"大号", "小号9"};
  // Row 1 is 小号9 in the preset list. Opening it adds a tab in that account and closes the window.
  runtime.onModal = [](FakeWindow& window) {
    auto& list = window.Fake<FakeReportList>(kAccountList);
    ASSERT_EQ(list.RowCount(), 2);
    list.SelectRow(1);
    window.Click("按钮_打开");
  };
  Main().ClickMenuItem("小号管理");
  EXPECT_FALSE(runtime.WindowNamed(kAccountWindow).IsOpen());
  ASSERT_EQ(Strip().Count(), 2);
  EXPECT_EQ(CurrentBrowser().Account(), "小号9");
}

TEST_F(PlayersTest, DeletingTheAccountOfTheOnlyTabLeavesABlankMainTab) {
  // The name is queued explicitly because it must match the account deleted below.
  runtime.textAnswers = {std::string("小号1")};
  NewAccountTabByKey();
  Strip().SetCurrent(0);
  // Closing the current main tab leaves the account tab as the only one.
  Main().PressShortcut('W', kModifierControl);  // the main tab goes
  ASSERT_EQ(Strip().Count(), 1);
  ASSERT_EQ(CurrentBrowser().Account(), "小号1");
  ASSERT_TRUE(DeleteAccountAndData(program, "小号1"));
  ASSERT_EQ(Strip().Count(), 1);
  ASSERT_TRUE(TabsPaired(*this));
  // Deleting the last tab's account leaves one blank main-account tab rather than none.
  EXPECT_EQ(CurrentBrowser().Account(), "");
  EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
}

// ---- The tab menu ----------------------------------------------------------------

TEST_F(PlayersTest, TheRightButtonOnTheStripPopsUpTheTabMenu) {
  // The strip's own definition is looked up so its right-click handler can be called directly; if
  // the strip is not found, the lambda throws.
  const ControlDef& strip = [&]() -> const ControlDef& {
    for (const ControlDef& def : Main().Form().controls) {
      if (def.name == "高级选择夹_网页") return def;
    }
    throw std::logic_error("no strip");
  }();
  ASSERT_TRUE(strip.events.rightClick);
  strip.events.rightClick();
  EXPECT_EQ(Main().PopupMenus(), std::vector<std::string>{"标签菜单"});
  // Choosing the timed-refresh item pops up its submenu after the tab menu.
  Main().ClickMenuItem("定时刷新…");
  EXPECT_EQ(Main().PopupMenus(), (std::vector<std::string>{"标签菜单", "定时刷新"}));
}

TEST_F(PlayersTest, MuteActsOnTheCurrentTabAndTheMarkFollowsTheSound) {
  Go("http://127.0.0.1:9/music");
  // Menu items act on the current tab, which is tab 1 after the go.
  Main().ClickMenuItem("静音此标签");
  EXPECT_TRUE(Tab(1).Muted());
  EXPECT_FALSE(Tab(0).Muted());
  EXPECT_EQ(MarksOfTab(1).sound, TabSound::Muted);
  EXPECT_EQ(MarksOfTab(0).sound, TabSound::None);

  Main().ClickMenuItem("取消静音");
  EXPECT_FALSE(Tab(1).Muted());
  EXPECT_EQ(MarksOfTab(1).sound, TabSound::None);

  // A page in a background tab starts and stops playing.
  Tab(0).SetAudible(true);
  // The mark is read after the sound-changed event for that browser, and only tab 0's mark
  // changes.
  Main().RaiseSoundChanged(program.BrowserList[0]);
  EXPECT_EQ(MarksOfTab(0).sound, TabSound::Playing);
  EXPECT_EQ(MarksOfTab(1).sound, TabSound::None);
  Tab(0).SetAudible(false);
  Main().RaiseSoundChanged(program.BrowserList[0]);
  EXPECT_EQ(MarksOfTab(0).sound, TabSound::None);
}

TEST_F(PlayersTest, TimedRefreshChoicesSetTheIntervalAndTheMark) {
  struct Case {
    const char* item;
    int seconds;
  };
  // 关闭 comes last: it sets the interval back to 0 and clears the mark. Every choice applies to the
  // current tab 1 only.
  const std::vector<Case> cases = {{"10秒", 10},   {"30秒", 30},    {"1分钟", 60},
                                   {"5分钟", 300}, {"10分钟", 600}, {"关闭", 0}};
  Go("http://127.0.0.1:9/farm");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Main().ClickMenuItem(c.item);
    EXPECT_EQ(Tab(1).ReloadInterval(), c.seconds);
    EXPECT_EQ(MarksOfTab(1).timedReload, c.seconds > 0);
    EXPECT_EQ(Tab(0).ReloadInterval(), 0);
  }
}

// ---- Page screenshot -------------------------------------------------------------

Picture SmallPicture() {
  Picture picture;
  picture.width = 2;
  picture.height = 1;
  picture.pixels = {0xFF0000, 0x00FF00};
  return picture;
}

TEST(ScreenshotName, IsTheLocalDateAndTimeWithLeadingZeros) {
  // tm_year counts from 1900 and tm_mon from 0. Each of month, day, hour, minute and second below
  // ten is padded to two digits in the name.
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 5;
  local.tm_hour = 7;
  local.tm_min = 8;
  local.tm_sec = 9;
  EXPECT_EQ(ScreenshotFileName(local), "截图_20260105_070809.png");
}

TEST_F(PlayersTest, AScreenshotIsSavedInThePicturesFolderCopiedAndNamedInTheStatusBar) {
  runtime.picture = SmallPicture();
  ASSERT_TRUE(Main().PressShortcut('S', kCtrlShift));
  // Two shots in quick succession must both be kept, so two names within one second have to
  // differ.
  Main().ClickMenuItem("截取网页");  // a second shot, perhaps in the same second
  ASSERT_EQ(runtime.savedPictures.size(), 2u) << "a shot overwrote the one before";
  for (const auto& [path, picture] : runtime.savedPictures) {
    EXPECT_EQ(path.rfind(runtime.picturesFolder + "/截图_", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    EXPECT_EQ(picture.pixels, SmallPicture().pixels);
  }
  EXPECT_EQ(runtime.clipboardPictures.size(), 2u);
  const std::string status = Main().Fake<FakeStatusBar>("状态条").PartText(0);
  // The status text must contain a saved path, the one in savedPictures' last entry.
  EXPECT_NE(status.find(runtime.savedPictures.rbegin()->first), std::string::npos);
}

TEST_F(PlayersTest, AnEmptyPictureIsNeitherSavedNorCopiedAndTheStatusBarSaysSo) {
  // An empty Picture has no pixels: nothing is saved or copied, and the status part reports the
  // failure.
  runtime.picture = Picture{};
  Main().ClickMenuItem("截取网页");
  EXPECT_TRUE(runtime.savedPictures.empty());
  EXPECT_TRUE(runtime.clipboardPictures.empty());
  EXPECT_NE(Main().Fake<FakeStatusBar>("状态条").PartText(0).find("截图失败"), std::string::npos);
}

// ---- Boss key --------------------------------------------------------------------

TEST(BossKeyText, ReadsChordsWithCtrlOrAltAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<KeyChord> chord;
  };
  // A chord needs Ctrl or Alt. Names are read without regard to case and with spaces around the
  // plus signs, and CONTROL counts as Ctrl. F1 to F12 map to kKeyF1 plus 0 to 11, so f12 is kKeyF1
  // + 11.
  const std::vector<Case> cases = {
      {"Ctrl+Alt+Z", KeyChord{'Z', kModifierControl | kModifierAlt}},
      {" alt + shift + f12 ", KeyChord{kKeyF1 + 11, kModifierAlt | kModifierShift}},
      {"CONTROL+1", KeyChord{'1', kModifierControl}},
      {"Ctrl+F1", KeyChord{kKeyF1, kModifierControl}},
      {"Z", std::nullopt},
      {"Shift+Z", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl+F13", std::nullopt},
      {"Ctrl+F0", std::nullopt},
      {"Ctrl+Meta+Z", std::nullopt},
      {"Ctrl+ZZ", std::nullopt},
      {"Ctrl+老", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseKeyChord(c.text), c.chord);
    // Every accepted chord must survive the round trip through KeyChordText and back.
    if (c.chord) {
      EXPECT_EQ(ParseKeyChord(KeyChordText(*c.chord)), c.chord);
    }
  }
}

TEST_F(PlayersTest, TheBossKeyHidesAndMutesThenRestoresEachTabsOwnMuteState) {
  // With nothing stored, Ctrl+Alt+Z is registered as the boss key.
  SetUpBossKey(program);
  ASSERT_TRUE(runtime.globalKey);
  EXPECT_EQ(runtime.globalKey->key, 'Z');
  EXPECT_EQ(runtime.globalKey->modifiers, kModifierControl | kModifierAlt);

  // Tab 1 is muted by hand before the boss key. Tab 2 is a plain page, and tab 0 is the start tab.
  Go("http://127.0.0.1:9/muted-by-the-user");
  Main().ClickMenuItem("静音此标签");
  Go("http://127.0.0.1:9/playing");

  // The first press hides the windows and mutes all three tabs.
  runtime.PressGlobalKey();
  EXPECT_TRUE(runtime.windowsHidden);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Tab(k).Muted()) << k;

  // A hand-off while hidden: its tab is as quiet as the others.
  OpenAddress(program, "http://127.0.0.1:9/handed-off");
  EXPECT_TRUE(Tab(3).Muted());

  // The second press gives each tab its own state back. Only tab 1 stays muted and keeps its mark;
  // tab 3, muted only by the hiding, is unmuted.
  runtime.PressGlobalKey();
  EXPECT_FALSE(runtime.windowsHidden);
  EXPECT_FALSE(Tab(0).Muted());
  EXPECT_TRUE(Tab(1).Muted());
  EXPECT_FALSE(Tab(2).Muted());
  EXPECT_FALSE(Tab(3).Muted());
  EXPECT_EQ(MarksOfTab(1).sound, TabSound::Muted);
  EXPECT_EQ(MarksOfTab(3).sound, TabSound::None);
}

TEST_F(PlayersTest, TheStoredBossKeyIsUsedAndATakenOneIsSaidInTheStatusBar) {
  // The settings file holds the stored chord. kKeyF1 + 8 is F9, the key the first free-check
  // refuses.
  runtime.PutText(runtime.programDirectory + "\\vel.ini", "[老板键]\r\n按键=Alt+F9\r\n");
  runtime.globalKeyFree = [](int key, int) { return key != kKeyF1 + 8; };
  SetUpBossKey(program);
  // A taken key leaves nothing registered, and the status bar names the chord it could not get.
  EXPECT_FALSE(runtime.globalKey);
  EXPECT_NE(Main().Fake<FakeStatusBar>("状态条").PartText(0).find("Alt+F9"), std::string::npos);

  runtime.globalKeyFree = [](int, int) { return true; };
  // Once the key is free, the same stored chord is registered.
  SetUpBossKey(program);
  ASSERT_TRUE(runtime.globalKey);
  EXPECT_EQ(runtime.globalKey->key, kKeyF1 + 8);
  EXPECT_EQ(runtime.globalKey->modifiers, kModifierAlt);
}

TEST_F(PlayersTest, SettingTheBossKeyKeepsTheOldOneWhenTheNewCannotBeHad) {
  SetUpBossKey(program);
  const std::string settings = runtime.programDirectory + "\\vel.ini";
  struct Case {
    const char* typed;
    bool taken;
    const char* keyAfter;
  };
  // Cases run in order. The two refused ones keep Ctrl+Alt+Z and write nothing, so the ini still
  // reads empty for them. The third is accepted, registered and stored.
  const std::vector<Case> cases = {
      {"Shift+B", false, "Ctrl+Alt+Z"},  // not a chord a boss key may be
      {"Ctrl+Alt+Q", true, "Ctrl+Alt+Z"},
      {"Ctrl+Shift+B", false, "Ctrl+Shift+B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    runtime.messageBoxes.clear();
    // The lambda captures the case by reference, valid only for this iteration, and answers the
    // same for any key.
    runtime.globalKeyFree = [&c](int, int) { return !c.taken; };
    runtime.textAnswers = {std::string(c.typed)};
    Main().ClickMenuItem("老板键设置…");
    // A case counts as refused when the key afterwards differs from the typed one; for example
    // Ctrl+Alt+Q leaves Ctrl+Alt+Z. Each refusal shows one message box.
    const bool refused = std::string(c.keyAfter) != c.typed;
    EXPECT_EQ(runtime.messageBoxes.size(), refused ? 1u : 0u);
    ASSERT_TRUE(runtime.globalKey);
    EXPECT_EQ(KeyChordText({runtime.globalKey->key, runtime.globalKey->modifiers}), c.keyAfter);
    EXPECT_EQ(runtime.ReadIni(settings, "老板键", "按键"), refused ? "" : c.keyAfter);
  }
  // The question proposes the current chord. The last question was asked while Ctrl+Alt+Z was
  // still set, before the third case was accepted.
  EXPECT_EQ(runtime.textQuestions.back().initial, "Ctrl+Alt+Z");
}

}  // namespace
}  // namespace vel::browsertest
