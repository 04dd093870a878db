// What the pages of MainWindow's tabs report, and what the toolbar does to
// them: only the current tab reaches the status bar and the address box, and
// the toolbar drives only the current tab.
#include <gtest/gtest.h>

#include "tests/support/event_wait.h"
#include "tests/runtime/qt/faulty_http_server.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::DrainEvents;
using vel::testing::WaitUntil;

namespace {

// Indices of the toolbar buttons, as passed to ClickToolbarButton.
constexpr int kBack = 0;
constexpr int kForward = 1;
constexpr int kStop = 2;
constexpr int kRefresh = 3;

class MainWindowNavigationTest : public WebTest {};

// status.html sets window.status while it loads. Hovering the link puts its target in the status
// bar, and hovering the element beside it clears the bar to empty.
TEST_F(MainWindowNavigationTest, TheCurrentTabsStatusTextReachesTheStatusBar) {
  MainWindowHarness h;
  const ControlRef page = h.GoAndWait(Url("/status.html"));
  // The page sets window.status while it loads.
  EXPECT_TRUE(WaitUntil([&] { return h.StatusText() == "页面状态文字"; }));
  ASSERT_TRUE(h.HoverElement(page, "link"));
  EXPECT_TRUE(WaitUntil([&] { return h.StatusText() == Url("/page2.html"); }))
      << "status: " << h.StatusText();
  ASSERT_TRUE(h.HoverElement(page, "beside"));
  EXPECT_TRUE(WaitUntil([&] { return h.StatusText().empty(); })) << "status: " << h.StatusText();
}

// Tab 0 is the start page, page1 becomes tab 1, and status.html becomes tab 2, the current one.
TEST_F(MainWindowNavigationTest, ABackgroundTabChangesNeitherStatusBarNorAddressBoxButItsCaption) {
  MainWindowHarness h;
  const ControlRef background = h.GoAndWait(Url("/page1.html"));
  const ControlRef current = h.GoAndWait(Url("/status.html"));
  ASSERT_TRUE(WaitUntil([&] { return h.StatusText() == "页面状态文字"; }));
  ASSERT_EQ(h.AddressText(), Url("/status.html"));

  h.RunScript(background, "window.status = '后台状态'; 0");
  // Waiting for the journaled StatusText shows the program has already received the background
  // status, so the unchanged bar checked below is not a race.
  ASSERT_TRUE(
      WaitUntil([&] { return h.Events().Has(BrowserEvent::StatusText, background, "后台状态"); }));
  EXPECT_EQ(h.StatusText(), "页面状态文字");

  // Loads are counted first, so the wait is for exactly one more load after the script's
  // navigation.
  const int loadsBefore = h.Events().Count(BrowserEvent::DocumentComplete, background);
  h.RunScript(background, "location.href = 'page2.html'; 0");
  ASSERT_TRUE(h.WaitForLoads(background, loadsBefore + 1));
  ASSERT_TRUE(h.WaitForTitle(background, "第二页"));
  EXPECT_EQ(h.Browser(background).Location(), Url("/page2.html"));
  EXPECT_EQ(h.AddressText(), Url("/status.html"));
  EXPECT_EQ(h.StatusText(), "页面状态文字");
  // The background tab's caption and hint, at index 1, still follow its new title.
  EXPECT_EQ(h.Strip().Caption(1), "第二页");
  EXPECT_EQ(h.Strip().Hint(1), "第二页");
  EXPECT_EQ(h.P().CurrentBrowser, current);
  EXPECT_TRUE(h.TabsPaired());
}

// The tabs start as the start page and new_window.html. The target=_blank link adds a third tab at
// index 2, which becomes current. The opener journals a NewWindow with empty text and stays on its
// own page.
TEST_F(MainWindowNavigationTest, ALinkWithTargetBlankOpensItsPageInANewCurrentTab) {
  MainWindowHarness h;
  const ControlRef opener = h.GoAndWait(Url("/new_window.html"));
  ASSERT_TRUE(h.ClickElement(opener, "blank"));
  ASSERT_TRUE(WaitUntil([&] { return h.Strip().Count() == 3; }));
  const ControlRef opened = h.BrowserOfTab(2);
  EXPECT_EQ(h.P().CurrentBrowser, opened);
  EXPECT_TRUE(h.Events().Has(BrowserEvent::NewWindow, opener, ""));
  EXPECT_TRUE(h.WaitForTitle(opened, "目标页"));
  EXPECT_TRUE(h.WaitForCaption(2, "目标页"));
  EXPECT_EQ(h.Browser(opened).Location(), Url("/target.html"));
  EXPECT_EQ(h.Browser(opener).Location(), Url("/new_window.html"));
  EXPECT_TRUE(WaitUntil([&] { return h.AddressText() == Url("/target.html"); }));
  EXPECT_TRUE(h.TabsPaired());

  // A script's click on the link does the same.
  h.RunScript(opener, "document.getElementById('blank').click(); 0");
  ASSERT_TRUE(WaitUntil([&] { return h.Strip().Count() == 4; }));
  EXPECT_TRUE(h.WaitForTitle(h.BrowserOfTab(3), "目标页"));
  EXPECT_TRUE(h.TabsPaired());
}

// Two tabs each go from page1 to page2 through a link, so each has two loads and one back entry.
// tabs[1] is the current tab, at index 2.
TEST_F(MainWindowNavigationTest, BackForwardAndRefreshActOnTheCurrentTabOnly) {
  MainWindowHarness h;
  std::vector<ControlRef> tabs;
  for (int n = 0; n < 2; ++n) {
    const ControlRef browser = h.GoAndWait(Url("/page1.html"));
    ASSERT_TRUE(h.ClickElement(browser, "next"));
    ASSERT_TRUE(h.WaitForLocation(browser, Url("/page2.html")));
    ASSERT_TRUE(h.WaitForLoads(browser, 2));
    tabs.push_back(browser);
  }
  const ControlRef other = tabs[0];
  const ControlRef current = tabs[1];
  // The other tab's load count, which the toolbar must leave unchanged.
  const int otherLoads = h.Events().Count(BrowserEvent::DocumentComplete, other);

  h.ClickToolbarButton(kBack);
  EXPECT_TRUE(h.WaitForLocation(current, Url("/page1.html")));
  // Back, forward and refresh each add one load to the current tab, bringing its count to 3, 4 and
  // 5.
  EXPECT_TRUE(h.WaitForLoads(current, 3));
  EXPECT_EQ(h.AddressText(), Url("/page1.html"));

  h.ClickToolbarButton(kForward);
  EXPECT_TRUE(h.WaitForLocation(current, Url("/page2.html")));
  EXPECT_TRUE(h.WaitForLoads(current, 4));

  // Requests for page2 are counted after forward, so the check below shows that refresh fetched
  // the page from the server again.
  const int requests = Site().RequestCount("/page2.html");
  h.ClickToolbarButton(kRefresh);
  EXPECT_TRUE(h.WaitForLoads(current, 5));
  EXPECT_TRUE(WaitUntil([&] { return Site().RequestCount("/page2.html") == requests + 1; }));

  EXPECT_EQ(h.Browser(other).Location(), Url("/page2.html"));
  EXPECT_EQ(h.Events().Count(BrowserEvent::DocumentComplete, other), otherLoads);
  EXPECT_EQ(h.P().CurrentBrowser, current);
  EXPECT_TRUE(h.TabsPaired());
}

// A new tab holding only page1 has no history in either direction.
TEST_F(MainWindowNavigationTest, BackAndForwardWithoutHistoryDoNothing) {
  MainWindowHarness h;
  const ControlRef browser = h.GoAndWait(Url("/page1.html"));
  const int loads = h.Events().Count(BrowserEvent::DocumentComplete, browser);
  h.ClickToolbarButton(kBack);
  h.ClickToolbarButton(kForward);
  // Lets any queued handling of the two clicks run before checking that nothing moved.
  DrainEvents();
  EXPECT_EQ(h.Browser(browser).Location(), Url("/page1.html"));
  EXPECT_EQ(h.Events().Count(BrowserEvent::DocumentComplete, browser), loads);
  // Still only the start page and page1: the buttons opened no tab.
  EXPECT_EQ(h.Strip().Count(), 2);
}

// Both tabs are sent to the stall page: the current one by a go into a new tab, and the start tab
// by script. Two requests at the server show that both are waiting.
TEST_F(MainWindowNavigationTest, StopEndsTheCurrentTabsLoadingOnly) {
  FaultyHttpServer neverAnswers({"", true});
  const std::string stalling = Url("/stall.html?port=" + std::to_string(neverAnswers.Port()));
  MainWindowHarness h;
  const ControlRef other = h.BrowserOfTab(0);
  h.ClickGo(stalling);
  const ControlRef current = h.P().CurrentBrowser;
  h.RunScript(other, "location.href = '" + stalling + "'; 0");
  ASSERT_TRUE(WaitUntil([&] { return neverAnswers.RequestedPaths().size() == 2; }))
      << "both pages wait for their image";
  const int otherLoads = h.Events().Count(BrowserEvent::DocumentComplete, other);
  ASSERT_EQ(h.Events().Count(BrowserEvent::DocumentComplete, current), 0);

  // Stop ends only the current tab's load, which then reports one DocumentComplete. The other page
  // stays at readyState interactive, and the address box keeps the stall address.
  h.ClickToolbarButton(kStop);
  EXPECT_TRUE(h.WaitForLoads(current, 1));
  EXPECT_EQ(h.Events().Count(BrowserEvent::DocumentComplete, other), otherLoads);
  EXPECT_EQ(h.RunScript(other, "document.readyState").toString().toStdString(), "interactive")
      << "the background page is still loading";
  EXPECT_EQ(h.AddressText(), stalling);
}

}  // namespace
}  // namespace vel::qt::testing
