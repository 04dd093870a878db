// MainWindow's keys run the routines of the tabs, the address box and the
// toolbar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

// Each test starts with three tabs (home, b, c), the last one current.
class TabKeysTest : public MainWindowTest {
 protected:
  TabKeysTest() {
    Start();
    Go("http://127.0.0.1:9/b");
    Go("http://127.0.0.1:9/c");
  }

  FakeEditBox& Address() { return Main().Fake<FakeEditBox>("编辑框_网址"); }
  // ASSERT fails when PressShortcut reports the key as unbound. Inside this void helper it ends
  // only the helper, so the test body carries on.
  void Press(int key, int modifiers = 0) { ASSERT_TRUE(Main().PressShortcut(key, modifiers)); }
};

// The blank tab's browser navigates to about:blank, yet the address box stays empty with its text
// selected for typing.
TEST_F(TabKeysTest, CtrlTOpensABlankTabWithTheCaretInTheAddressBox) {
  Press('T', kModifierControl);

  ASSERT_EQ(Strip().Count(), 4);
  EXPECT_EQ(program.CurrentTab, 3);
  EXPECT_TRUE(TabsPaired(*this));
  EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
  EXPECT_EQ(AddressBox(), "");
  EXPECT_TRUE(Address().AllSelected());
}

TEST_F(TabKeysTest, CtrlWAndCtrlF4CloseTheCurrentTab) {
  // Ctrl+W, then Ctrl+F4, each close whatever tab is current. int{'W'} keeps the braced list all
  // int.
  for (int key : {int{'W'}, kKeyF4}) {
    SCOPED_TRACE(key);
    const ControlRef closed = program.CurrentBrowser;
    const int tabs = Strip().Count();
    Press(key, kModifierControl);
    EXPECT_EQ(Main().Find(closed), nullptr);
    EXPECT_EQ(Strip().Count(), tabs - 1);
    EXPECT_TRUE(TabsPaired(*this));
  }
  // The last tab closed leaves a blank one, as a click on its close button does.
  Press('W', kModifierControl);
  EXPECT_EQ(Strip().Count(), 1);
  EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{"about:blank"});
}

TEST_F(TabKeysTest, TabKeysSelectTabsAndShowTheirAddress) {
  for (int k = 0; k < 3; ++k) {
    // Each tab gets a distinct location, so the address box shows which tab is selected.
    BrowserOfTab(k).SetLocation("http://127.0.0.1:9/" + std::to_string(k));
  }
  struct Case {
    int key;
    int modifiers;
    int selected;
  };
  // The cases run in sequence, each starting from the previous selection; the first starts at tab
  // 2, so Ctrl+Tab wraps to 0. Ctrl+9 always picks the last tab. With three tabs, Ctrl+4 and
  // Ctrl+8 leave tab 1 selected.
  const std::vector<Case> cases = {
      {kKeyTab, kModifierControl, 0},  // from the last round to the first
      {kKeyTab, kModifierControl, 1},
      {kKeyTab, kModifierControl | kModifierShift, 0},
      {kKeyTab, kModifierControl | kModifierShift, 2},  // round to the last
      {'1', kModifierControl, 0},
      {'3', kModifierControl, 2},
      {'2', kModifierControl, 1},
      {'4', kModifierControl, 1},  // no fourth tab: nothing changes
      {'8', kModifierControl, 1},
      {'9', kModifierControl, 2},  // the last tab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.modifiers));
    Press(c.key, c.modifiers);
    EXPECT_EQ(program.CurrentTab, c.selected);
    EXPECT_EQ(Strip().Current(), c.selected);
    EXPECT_TRUE(TabsPaired(*this));
    EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/" + std::to_string(c.selected));
  }
}

// Each key selects the address text without going anywhere, so the tab count stays at three.
TEST_F(TabKeysTest, CtrlLF6AndAltDSelectTheAddressText) {
  struct Case {
    int key;
    int modifiers;
  };
  for (const Case& c : {Case{'L', kModifierControl}, Case{kKeyF6, 0}, Case{'D', kModifierAlt}}) {
    SCOPED_TRACE(c.key);
    Address().SetText("http://127.0.0.1:9/c");
    // Setting the text clears the selection, so the key press is what selects it.
    ASSERT_FALSE(Address().AllSelected());
    Press(c.key, c.modifiers);
    EXPECT_TRUE(Address().AllSelected());
    EXPECT_EQ(AddressBox(), "http://127.0.0.1:9/c");
    EXPECT_EQ(Strip().Count(), 3);
  }
}

// F5 and Ctrl+R each reload once. Alt+Left and Alt+Right walk the current browser's history
// between c and c2.
TEST_F(TabKeysTest, PageKeysDriveTheCurrentBrowserOnly) {
  Press(kKeyF5);
  Press('R', kModifierControl);
  EXPECT_EQ(CurrentBrowser().ReloadCount(), 2);

  CurrentBrowser().Navigate("http://127.0.0.1:9/c2");
  Press(kKeyLeft, kModifierAlt);
  EXPECT_EQ(CurrentBrowser().Location(), "http://127.0.0.1:9/c");
  Press(kKeyRight, kModifierAlt);
  EXPECT_EQ(CurrentBrowser().Location(), "http://127.0.0.1:9/c2");

  // The other two tabs' browsers saw no reload, stop, back or forward at all.
  for (int k : {0, 1}) {
    EXPECT_EQ(BrowserOfTab(k).ReloadCount() + BrowserOfTab(k).StopCount() +
                  BrowserOfTab(k).BackCount() + BrowserOfTab(k).ForwardCount(),
              0);
  }
}

// A binding needs its exact modifiers, so Ctrl+Shift+T, Alt+W and a plain Left are all unbound.
TEST_F(TabKeysTest, KeysWithOtherModifiersAreNotBound) {
  for (const auto& [key, modifiers] : std::vector<std::pair<int, int>>{
           {'T', 0},
           {'T', kModifierControl | kModifierShift},
           {'W', kModifierAlt},
           {kKeyLeft, 0},
           {'0', kModifierControl},
           {kKeyTab, 0},
           // Esc belongs to the page (the browser stops a loading page itself).
           {kKeyEscape, 0}}) {
    EXPECT_FALSE(Main().PressShortcut(key, modifiers)) << key << " " << modifiers;
  }
}

}  // namespace
}  // namespace vel::browsertest
