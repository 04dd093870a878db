// The toolbar: page buttons drive the current tab's browser, tool buttons open
// their windows modally, site buttons go to their home pages in a new tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

// Per these tests, buttons 0 to 3 drive the page, 4 to 6 open tool windows, and 7 and 8 go to
// sites.
constexpr const char* kToolbar = "工具条_操作";

class ToolbarTest : public MainWindowTest {
 protected:
  ToolbarTest() { Start(); }

  // How often each browser went back, forward, stopped and reloaded.
  std::vector<std::vector<int>> Counts() {
    std::vector<std::vector<int>> counts;
    for (int k = 0; k < static_cast<int>(program.BrowserList.size()); ++k) {
      FakeWebBrowser& b = BrowserOfTab(k);
      counts.push_back({b.BackCount(), b.ForwardCount(), b.StopCount(), b.ReloadCount()});
    }
    return counts;
  }
};

TEST_F(ToolbarTest, PageButtonsActOnTheCurrentTabOnly) {
  Go("http://127.0.0.1:9/b1");
  Go("http://127.0.0.1:9/c1");
  // Each tab gets a second page, so back and forward have history to move through.
  for (int k = 0; k < 3; ++k) BrowserOfTab(k).Navigate("http://127.0.0.1:9/next");
  Strip().SetCurrent(1);

  for (int button = 0; button < 4; ++button) {
    SCOPED_TRACE(button);
    // Only tab 1's entry for this button may grow; for button 0, for example, expected[1][0] goes
    // up by one.
    std::vector<std::vector<int>> expected = Counts();
    ++expected[1][button];
    Main().ClickToolButton(kToolbar, button);
    EXPECT_EQ(Counts(), expected);
    EXPECT_EQ(Strip().Count(), 3);
  }
  // Back, then forward: the current tab is where it was, the others never moved.
  EXPECT_EQ(BrowserOfTab(1).Location(), "http://127.0.0.1:9/next");
  EXPECT_EQ(BrowserOfTab(1).History().size(), 2u);
}

TEST(ToolbarWithoutPageTest, PageButtonsWithoutAnyBrowserDoNothing) {
  MainWindowHarness w;
  // A blank argument leaves the strip without any browser.
  w.runtime.commandLineArguments = {" "};
  w.Start();
  for (int button = 0; button < 4; ++button) w.Main().ClickToolButton(kToolbar, button);
  EXPECT_EQ(w.Strip().Count(), 1);
  EXPECT_TRUE(w.TabBrowsers().empty());
}

TEST_F(ToolbarTest, ToolButtonsOpenTheirWindowsModally) {
  struct Case {
    int button;
    std::string form;
    std::string caption;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {4, "CalendarWindow", "日历表", 370, 284},
      {5, "FontGeneratorWindow", "字体生成器", 609, 555},
      {6, "DefaultBrowserWindow", "设置", 168, 161},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::vector<std::string> seen;
    // Records the caption and form size while the window is open modally.
    runtime.onModal = [&](FakeWindow& window) {
      const Rect rect = window.Form().rect;
      seen.push_back(window.Title() + " " + std::to_string(rect.width) + "x" +
                     std::to_string(rect.height));
    };
    // Cleared so that each case sees only the window its own button opened.
    runtime.modalForms.clear();

    Main().ClickToolButton(kToolbar, c.button);

    EXPECT_EQ(runtime.modalForms, std::vector<std::string>{c.form});
    EXPECT_EQ(seen, std::vector<std::string>{c.caption + " " + std::to_string(c.width) + "x" +
                                             std::to_string(c.height)});
    // The window is closed again once the modal call returns, and the tabs and address are
    // untouched.
    EXPECT_FALSE(runtime.WindowNamed(c.form).IsOpen());
    EXPECT_EQ(Strip().Count(), 1);
    EXPECT_EQ(AddressBox(), kSite);
  }
}

TEST_F(ToolbarTest, SiteButtonsGoToTheirHomePagesInANewTab) {
  struct Case {
    int button;
    std::string address;
  };
  const std::vector<Case> cases = {
      {7, std::string(kSite) + "/"},
      {8, "https://www.baidu.com/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int tabsBefore = Strip().Count();
    Main().ClickToolButton(kToolbar, c.button);
    EXPECT_EQ(AddressBox(), c.address);
    EXPECT_EQ(Strip().Count(), tabsBefore + 1);
    ASSERT_TRUE(TabsPaired(*this));
    // The new tab is appended at index tabsBefore and becomes current.
    EXPECT_EQ(program.CurrentTab, tabsBefore);
    EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{c.address});
  }
}

TEST_F(ToolbarTest, AnIndexWithoutAButtonDoesNothing) {
  // Indices with no button, on either side of the range and beyond it.
  for (int button : {9, -1, 100}) Main().ClickToolButton(kToolbar, button);
  EXPECT_TRUE(runtime.modalForms.empty());
  EXPECT_EQ(Strip().Count(), 1);
  // None of these clicks reached the single browser.
  EXPECT_EQ(Counts(), (std::vector<std::vector<int>>{{0, 0, 0, 0}}));
}

}  // namespace
}  // namespace vel::browsertest
