// What a go opens for the text of the address box: addresses as typed, and
// words as a search of the toolbar's search engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/address_text.h"
#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

// Each case goes through AddressToOpen alone, with no window. Text that is not taken as an address
// becomes the search engine's query URL, with bytes such as space, +, &, =, #, ?, : and /
// percent-encoded. So "100%" becomes wd=100%25, while -, _ and ~ stay as they are.
TEST(AddressTextTest, WordsOpenASearchAndAddressesOpenAsTyped) {
  struct Case {
    std::string typed;
    std::string opened;
  };
  // A scheme followed by a space is searched as a whole. A drive path, a bare drive letter, a host
  // with a port, a dotted name and an unknown scheme all open unchanged, with their letter case
  // kept.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:9/a b", "https://www.baidu.com/s?wd=http%3A%2F%2F127.0.0.1%3A9%2Fa%20b"},
      {"qq 农场", "https://www.baidu.com/s?wd=qq%20%E5%86%9C%E5%9C%BA"},
      {"qq\xE3\x80\x80农场", "https://www.baidu.com/s?wd=qq%E3%80%80%E5%86%9C%E5%9C%BA"},
      {"农场", "https://www.baidu.com/s?wd=%E5%86%9C%E5%9C%BA"},
      {"hello", "https://www.baidu.com/s?wd=hello"},
      {"a+b&c=d#e?f", "https://www.baidu.com/s?wd=a%2Bb%26c%3Dd%23e%3Ff"},
      {"100%", "https://www.baidu.com/s?wd=100%25"},
      {"-_~", "https://www.baidu.com/s?wd=-_~"},
      {"1:2", "https://www.baidu.com/s?wd=1%3A2"},  // a scheme starts with a letter
      {"http://127.0.0.1:9/a", "http://127.0.0.1:9/a"},
      {"about:blank", "about:blank"},
      {"qq.com", "qq.com"},
      {"www.baidu.com/s?wd=x", "www.baidu.com/s?wd=x"},
      {"127.0.0.1:8829", "127.0.0.1:8829"},
      {"localhost", "localhost"},
      {"LocalHost:8080/x", "LocalHost:8080/x"},
      {"D:\\外挂\\Q2", "D:\\外挂\\Q2"},
      {"d:", "d:"},
      {"tencent://message/?uin=1", "tencent://message/?uin=1"},
      {"农场.中国", "农场.中国"},
  };
  for (const Case& c : cases) {
    // A failure is tagged with the typed text, so the message shows which of the many cases
    // failed.
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(AddressToOpen(c.typed), c.opened);
  }
}

// The constructor runs Start, so every test body begins after the program's start-up with its
// first tab and browser in place.
class AddressBoxTest : public MainWindowTest {
 protected:
  AddressBoxTest() { Start(); }
};

// The surrounding spaces are dropped, so only the inner space becomes %20. The search opens in a
// second tab and goes to that tab's browser.
TEST_F(AddressBoxTest, TypedWordsOpenTheSearchInANewTab) {
  Main().Any("编辑框_网址").SetText("  qq 农场 ");
  Main().KeyDown("编辑框_网址", kKeyEnter);

  ASSERT_EQ(Strip().Count(), 2);
  EXPECT_TRUE(TabsPaired(*this));
  EXPECT_EQ(CurrentBrowser().Navigations(),
            std::vector<std::string>{"https://www.baidu.com/s?wd=qq%20%E5%86%9C%E5%9C%BA"});
}

// The text typed into the box is replaced on each switch by the location of that tab's browser.
// Tab 0's location is moved away from the address it was opened with.
TEST_F(AddressBoxTest, SwitchingTabsShowsTheShownPagesAddress) {
  Go("http://127.0.0.1:9/b");
  BrowserOfTab(0).SetLocation("http://127.0.0.1:9/a/moved");
  BrowserOfTab(1).SetLocation("http://127.0.0.1:9/b");
  Main().Any("编辑框_网址").SetText("typed");

  Strip().SetCurrent(0);
  EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/a/moved");
  Strip().SetCurrent(1);
  EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/b");

  // Enter now opens the shown tab's page, not the other one's.
  Strip().SetCurrent(0);
  // Enter reads the box after the switch back, so tab 0's browser is sent to its moved location.
  Main().KeyDown("编辑框_网址", kKeyEnter);
  EXPECT_EQ(CurrentBrowser().Navigations(),
            std::vector<std::string>{"http://127.0.0.1:9/a/moved"});
}

TEST_F(AddressBoxTest, ClosingATabShowsTheRemainingTabsAddress) {
  Go("http://127.0.0.1:9/b");
  Go("http://127.0.0.1:9/c");
  BrowserOfTab(1).SetLocation("http://127.0.0.1:9/b");
  BrowserOfTab(2).SetLocation("http://127.0.0.1:9/c");
  Strip().SetCurrent(1);

  Main().RequestTabClose("高级选择夹_网页", 1);

  // With tabs 0, 1 and 2 and tab 1 current, closing tab 1 leaves index 1 current. That index is
  // now the former tab 2, so the box shows its address.
  EXPECT_EQ(program.CurrentTab, 1);
  EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/c");
}

}  // namespace
}  // namespace vel::browsertest
