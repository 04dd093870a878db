// Going to an address, switching and closing tabs: every go opens a new tab,
// and tabs and BrowserList stay paired whatever the user does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

using Tabs = std::vector<FakeTabStrip::Tab>;

class TabsTest : public MainWindowTest {
 protected:
  // Each test starts with one tab showing the home page.
  TabsTest() { Start(); }

  // The first page each tab's browser was sent to, in tab order.
  std::vector<std::string> PagesInTabOrder() {
    std::vector<std::string> pages;
    for (int k = 0; k < static_cast<int>(program.BrowserList.size()); ++k) {
      pages.push_back(BrowserOfTab(k).Navigations().at(0));
    }
    return pages;
  }
};

TEST_F(TabsTest, EnterInTheAddressBoxGoesAndOtherKeysDoNot) {
  struct Case {
    int key;
    int modifiers;
    bool goes;
  };
  // Enter goes whatever the modifiers; every other key listed leaves the tab count unchanged.
  const std::vector<Case> cases = {
      {kKeyEnter, 0, true},
      {kKeyEnter, kModifierShift, true},
      {kKeyEnter, kModifierControl, true},
      {10, 0, false},
      {kKeySpace, 0, false},
      {kKeyTab, 0, false},
      {kKeyEscape, 0, false},
      {'A', 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const int tabsBefore = Strip().Count();
    // The surrounding blanks are trimmed, so going navigates to "about:blank".
    Main().Any("编辑框_网址").SetText("  about:blank  ");
    Main().KeyDown("编辑框_网址", c.key, c.modifiers);
    // ASSERT stops the case before CurrentBrowser is read with a wrong tab count.
    ASSERT_EQ(Strip().Count(), tabsBefore + (c.goes ? 1 : 0));
    ASSERT_TRUE(TabsPaired(*this));
    if (c.goes) {
      EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
    }
  }
}

// Neither Enter nor 按钮_跳转 goes with a blank address, so one tab and one browser remain after all
// three texts.
TEST_F(TabsTest, AnAddressOfBlanksOnlyAddsNoTab) {
  for (const char* text : {"", " ", "     "}) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    Main().Any("编辑框_网址").SetText(text);
    Main().KeyDown("编辑框_网址", kKeyEnter);
    Main().Click("按钮_跳转");
    EXPECT_EQ(Strip().Count(), 1);
    EXPECT_EQ(TabBrowsers().size(), 1u);
  }
}

TEST_F(TabsTest, EveryGoAddsACurrentTabAtTheEnd) {
  Go("http://127.0.0.1:9/b");
  // The blanks around the address are trimmed before it is sent, as the second page shows.
  Go("  http://127.0.0.1:9/c ");

  EXPECT_EQ(Strip().Tabs(), (Tabs{{"load..", ""}, {"load..", ""}, {"load..", ""}}));
  EXPECT_EQ(PagesInTabOrder(),
            (std::vector<std::string>{kSite, "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"}));
  EXPECT_EQ(program.CurrentTab, 2);
  EXPECT_TRUE(TabsPaired(*this));  // only the last one's browser is visible
}

// Selecting through the strip updates CurrentTab and CurrentBrowser and shows only that tab's
// browser.
TEST_F(TabsTest, ClickingATabShowsItsBrowserOnly) {
  Go("b.test");
  Go("c.test");
  Strip().SetCurrent(0);
  EXPECT_EQ(program.CurrentTab, 0);
  EXPECT_EQ(CurrentBrowser().Navigations().at(0), kSite);
  EXPECT_TRUE(TabsPaired(*this));

  Strip().SetCurrent(1);
  EXPECT_EQ(CurrentBrowser().Navigations().at(0), "b.test");
  EXPECT_TRUE(TabsPaired(*this));
}

// Whichever of the three tabs is closed, the selection lands on index 1, the last of the two
// remaining.
TEST(TabsCloseTest, ClosingTheCurrentOfThreeSelectsTheLastRemaining) {
  struct Case {
    int closed;
    std::vector<std::string> remaining;
  };
  const std::vector<Case> cases = {
      {0, {"b.test", "c.test"}},
      {1, {"a.test", "c.test"}},
      {2, {"a.test", "b.test"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    MainWindowHarness w;
    // a.test as the argument makes tab 0 hold a.test instead of the home page.
    w.runtime.commandLineArguments = {"a.test"};
    w.Start();
    // A title change sets both fields of the tab to the page's name, so every tab can be
    // identified.
    w.Main().RaiseTitleChange(w.program.CurrentBrowser, "a.test");
    for (const char* page : {"b.test", "c.test"}) {
      w.Go(page);
      w.Main().RaiseTitleChange(w.program.CurrentBrowser, page);
    }
    w.Strip().SetCurrent(c.closed);
    const ControlRef closedBrowser = w.program.CurrentBrowser;

    w.Main().RequestTabClose("高级选择夹_网页", c.closed);

    EXPECT_EQ(w.Main().Find(closedBrowser), nullptr);
    ASSERT_TRUE(TabsPaired(w));
    EXPECT_EQ(w.program.CurrentTab, 1);
    EXPECT_EQ(w.Strip().Tabs(),
              (Tabs{{c.remaining[0], c.remaining[0]}, {c.remaining[1], c.remaining[1]}}));
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(w.BrowserOfTab(k).Navigations().at(0), c.remaining[k]) << k;
    }
  }
}

// A close request acts only on the current tab. Indices 0 and 2 name other tabs; 3 and -1 name
// none.
TEST_F(TabsTest, ACloseRequestForATabThatIsNotCurrentChangesNothing) {
  Go("b.test");
  Go("c.test");
  Strip().SetCurrent(1);
  const Tabs tabs = Strip().Tabs();
  const std::vector<ControlRef> browsers = program.BrowserList;

  for (int index : {0, 2, 3, -1}) {
    SCOPED_TRACE(index);
    Main().RequestTabClose("高级选择夹_网页", index);
    EXPECT_EQ(Strip().Tabs(), tabs);
    EXPECT_EQ(program.BrowserList, browsers);
    EXPECT_EQ(program.CurrentTab, 1);
    EXPECT_TRUE(TabsPaired(*this));
  }
}

// The replacement blank tab is closed again in the second round, which shows that closing the sole
// tab works repeatedly.
TEST_F(TabsTest, ClosingTheOnlyTabLeavesABlankPageInTabZero) {
  Main().RaiseTitleChange(program.CurrentBrowser, "首页");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const ControlRef closed = program.CurrentBrowser;
    Main().RequestTabClose("高级选择夹_网页", 0);

    EXPECT_EQ(Main().Find(closed), nullptr);
    EXPECT_NE(program.CurrentBrowser, closed);
    EXPECT_EQ(Strip().Tabs(), (Tabs{{"load..", ""}}));
    ASSERT_TRUE(TabsPaired(*this));
    EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
    // The new browser takes the geometry of the WebBrowser1 template.
    EXPECT_EQ(CurrentBrowser().Geometry(), Main().Any("WebBrowser1").Geometry());

    Main().RaiseTitleChange(program.CurrentBrowser, "about:blank");
    // Once its title arrives, the blank tab's caption and second field both read "about:blank".
    EXPECT_EQ(Strip().Tabs(), (Tabs{{"about:blank", "about:blank"}}));
  }
}

// A page with an empty title leaves tab 0's caption empty; that tab still
// owns its browser, so the next go must not take it over.
TEST_F(TabsTest, AnEmptyTitleInTabZeroDoesNotFreeIt) {
  // An empty caption alone does not make a tab free. Tab 0 keeps its browser, and the go appends a
  // second tab.
  const ControlRef first = program.CurrentBrowser;
  Main().RaiseTitleChange(first, "");
  ASSERT_EQ(Strip().Caption(0), "");

  Go("b.test");

  EXPECT_EQ(Strip().Tabs(), (Tabs{{"", ""}, {"load..", ""}}));
  EXPECT_EQ(program.BrowserList.at(0), first);
  EXPECT_TRUE(TabsPaired(*this));
}

// A tab added straight to the strip has no browser, so selecting it must leave the current tab and
// browser as they were.
TEST_F(TabsTest, ASelectedTabWithoutABrowserChangesNothing) {
  Go("b.test");
  Strip().Append("");  // a tab that no go made
  const std::vector<ControlRef> browsers = program.BrowserList;
  const ControlRef current = program.CurrentBrowser;

  Strip().SetCurrent(2);

  EXPECT_EQ(program.CurrentTab, 1);
  EXPECT_EQ(program.CurrentBrowser, current);
  EXPECT_EQ(program.BrowserList, browsers);
  // The browser of tab 1 stays the visible one.
  EXPECT_TRUE(BrowserOfTab(1).Visible());
  EXPECT_FALSE(BrowserOfTab(0).Visible());
}

// Started without a page: the strip holds its free placeholder tab only.
class TabsWithoutPageTest : public MainWindowTest {
 protected:
  TabsWithoutPageTest() {
    // An empty argument opens no page, so only the placeholder tab remains.
    runtime.commandLineArguments = {""};
    Start();
  }
};

// The first go fills the placeholder, so three gos give three tabs, not four. 'a' + k spells the
// pages: k = 1 gives "b.test".
TEST_F(TabsWithoutPageTest, ThreeGosGiveThreeTabsTheFirstInThePlaceholder) {
  Go("a.test");
  Go("b.test");
  Go("c.test");
  EXPECT_EQ(Strip().Tabs(), (Tabs{{"load..", ""}, {"load..", ""}, {"load..", ""}}));
  EXPECT_EQ(program.CurrentTab, 2);
  EXPECT_TRUE(TabsPaired(*this));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(BrowserOfTab(k).Navigations(),
              std::vector<std::string>{std::string(1, 'a' + k) + ".test"});
  }
}

// The placeholder has no browser, so neither a tab change nor a close request has anything to show
// or remove.
TEST_F(TabsWithoutPageTest, ThePlaceholderTabNeitherSwitchesNorCloses) {
  Main().RaiseTabChanged("高级选择夹_网页");
  Main().RequestTabClose("高级选择夹_网页", 0);
  EXPECT_EQ(Strip().Tabs(), (Tabs{{"", ""}}));
  EXPECT_TRUE(program.BrowserList.empty());
  EXPECT_TRUE(program.CurrentBrowser.IsNone());
  EXPECT_TRUE(TabBrowsers().empty());
}

}  // namespace
}  // namespace vel::browsertest
