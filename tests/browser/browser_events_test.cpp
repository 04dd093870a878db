// What the tab browsers' events do: titles become tab captions, status text
// and finished loads of the current tab reach the status bar and the address
// box, and a page's request for a window opens a new tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

using Tabs = std::vector<FakeTabStrip::Tab>;

class BrowserEventsTest : public MainWindowTest {
 protected:
  BrowserEventsTest() { Start(); }

  StatusBar& Status() { return Main().Get<StatusBar>("状态条"); }
};

TEST_F(BrowserEventsTest, ATitleCaptionsItsTabWithAtMost16GbkBytesOfWholeCharacters) {
  struct Case {
    std::string title;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"abcdefghijklmnopqrst", "abcdefghijklmnop"},  // 20 bytes: 16
      {"a一二三四五六七八", "a一二三四五六七"},      // 16th byte inside 八: 15
      {"QQ农场 - 开心农场官方网站", "QQ农场 - 开心农"},
      {"一二三四五六七八", "一二三四五六七八"},  // exactly 16
      {"一二三四五六七八九十", "一二三四五六七八"},
      {"短标题", "短标题"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Main().RaiseTitleChange(program.CurrentBrowser, c.title);
    EXPECT_EQ(Strip().Tabs(), (Tabs{{c.caption, c.title}}));
    EXPECT_LE(runtime.ToGbk(Strip().Caption(0)).size(), 16u);
  }
}

TEST_F(BrowserEventsTest, ATitleReachesEveryTabWhoseBrowserRaisedIt) {
  Go("b");
  Go("c");
  // BrowserList never holds a browser twice in use; should it, every one of
  // its positions gets the title, not only the first.
  const ControlRef first = program.BrowserList[0];
  program.BrowserList.push_back(first);
  Strip().Append("load..");

  Main().RaiseTitleChange(first, "首页");

  EXPECT_EQ(Strip().Tabs(),
            (Tabs{{"首页", "首页"}, {"load..", ""}, {"load..", ""}, {"首页", "首页"}}));
}

TEST_F(BrowserEventsTest, ABackgroundTabUpdatesOnlyItsOwnCaption) {
  Go("http://127.0.0.1:9/b");
  const ControlRef background = program.BrowserList[0];
  Main().RaiseStatusText(program.CurrentBrowser, "完成");
  Main().Any("编辑框_网址").SetText("typed by the user");

  Main().Fake<FakeWebBrowser>(background).SetLocation("http://127.0.0.1:9/moved");
  Main().RaiseStatusText(background, "http://127.0.0.1:9/link");
  Main().RaiseDocumentComplete(background);
  Main().RaiseTitleChange(background, "后台页");

  EXPECT_EQ(Status().PartText(0), "完成");
  EXPECT_EQ(AddressBox(), "typed by the user");
  EXPECT_EQ(Strip().Tabs(), (Tabs{{"后台页", "后台页"}, {"load..", ""}}));
  EXPECT_TRUE(TabsPaired(*this));
}

TEST_F(BrowserEventsTest, TheCurrentTabReportsStatusAndItsLocationWhenLoaded) {
  Go("http://127.0.0.1:9/b");
  CurrentBrowser().SetLocation("http://127.0.0.1:9/b/redirected");

  Main().RaiseStatusText(program.CurrentBrowser, "正在打开网页...");
  EXPECT_EQ(Status().PartText(0), "正在打开网页...");
  Main().RaiseDocumentComplete(program.CurrentBrowser);
  EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/b/redirected");

  // After a switch the other tab's events count.
  Strip().SetCurrent(0);
  BrowserOfTab(0).SetLocation("http://127.0.0.1:9/a");
  Main().RaiseDocumentComplete(program.BrowserList[0]);
  EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/a");
}

TEST_F(BrowserEventsTest, ANewWindowRequestOpensABlankCurrentTab) {
  Go("b");
  Strip().SetCurrent(0);
  const std::vector<ControlRef> requesters = {program.BrowserList[0], program.BrowserList[1]};

  Main().RaiseNewWindow(requesters[0]);  // the current tab
  Main().RaiseNewWindow(requesters[1]);  // a background tab

  EXPECT_EQ(Strip().Count(), 4);
  EXPECT_EQ(program.CurrentTab, 3);
  ASSERT_TRUE(TabsPaired(*this));
  for (int k : {2, 3}) {
    EXPECT_EQ(Strip().Caption(k), "load..") << k;
    EXPECT_TRUE(BrowserOfTab(k).Navigations().empty()) << k;
  }

  Main().RaiseTitleChange(requesters[0], "打开者");
  EXPECT_EQ(Strip().Caption(3), "load..") << "the new tab keeps its caption";
}

}  // namespace
}  // namespace vel::browsertest
