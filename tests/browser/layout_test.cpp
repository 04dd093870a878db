// MainWindow's layout when its size changes, and the tool panel's hide and show.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browser/tool_panel.h"
#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

class LayoutTest : public MainWindowTest {
 protected:
  LayoutTest() { Start(); }
};

TEST_F(LayoutTest, TheAddressRowFollowsTheClientWidth) {
  struct Case {
    int width;
    int goLeft;
    int addressWidth;
  };
  // The go button's left is width minus 68 and the address box's width is width minus 119. For 600
  // that gives 532 and 481, so the box, starting at x 46, ends at 527, five short of the button.
  for (const Case& c : {Case{600, 532, 481}, Case{1280, 1212, 1161}, Case{593, 525, 474}}) {
    SCOPED_TRACE(c.width);
    Main().Resize({c.width, 400});
    EXPECT_EQ(Main().Any("按钮_跳转").Geometry(), (Rect{c.goLeft, 39, 60, 24}));
    EXPECT_EQ(Main().Any("编辑框_网址").Geometry(), (Rect{46, 39, c.addressWidth, 22}));
    // The toolbar keeps its 49-pixel height and spans the whole client width. The strip keeps its
    // height 25 at y 65 and also takes the full width.
    EXPECT_EQ(Main().Any("工具条_操作").Geometry(), (Rect{0, 0, c.width, 49}));
    EXPECT_EQ(Main().Any("高级选择夹_网页").Geometry(), (Rect{-111, 65, c.width, 25}));
  }
}

TEST_F(LayoutTest, BrowsersFillTheSpaceBetweenTabStripAndStatusBar) {
  Go("about:blank");
  Go("http://127.0.0.1:9/third");
  Strip().SetCurrent(1);
  Main().Any("状态条").SetTop(480);  // where the runtime docks it in a taller window

  Main().Resize({600, 500});

  // Browsers start under the strip, at 65 plus its height 25, which is 90. They stop at the status
  // bar's top: 480 - 90 = 390 high.
  const Rect expected{0, 65 + 25, 600, 480 - 65 - 25};
  EXPECT_EQ(Main().Any("WebBrowser1").Geometry(), expected);
  // Every tab's browser gets the geometry, hidden ones as well as the current one.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(BrowserOfTab(k).Geometry(), expected) << k;
  EXPECT_TRUE(TabsPaired(*this)) << "a layout changes no browser's visibility";

  Go("about:blank");
  EXPECT_EQ(BrowserOfTab(3).Geometry(), expected) << "a new tab's browser takes the template's";
}

// ---------------------------------------------------------------------------
// Tool panel

class ToolPanelTest : public MainWindowTest {
 protected:
  // shown is every control visible after start-up, the chrome plus the panel. hidden keeps the
  // chrome and adds only 按钮11, the panel's show button.
  ToolPanelTest() {
    Start();
    shown = ChromeControls();
    shown.merge(ToolPanelControls());
    hidden = ChromeControls();
    hidden.insert("按钮11");
  }

  std::set<std::string> shown;
  std::set<std::string> hidden;
};

TEST_F(ToolPanelTest, HidingAndShowingTouchOnlyThePanelAndItsShowButton) {
  ASSERT_EQ(VisibleFormControls(), shown);

  HideToolPanel(program);
  EXPECT_EQ(VisibleFormControls(), hidden);
  EXPECT_TRUE(TabsPaired(*this));

  ShowToolPanel(program);
  EXPECT_EQ(VisibleFormControls(), shown);
  EXPECT_TRUE(TabsPaired(*this));
}

TEST_F(ToolPanelTest, ItsHideLabelAndShowButtonDriveIt) {
  Main().Click("标签14");
  EXPECT_EQ(VisibleFormControls(), hidden);
  EXPECT_EQ(Main().Any("按钮11").Text(), "显示");

  Main().Click("按钮11");
  EXPECT_EQ(VisibleFormControls(), shown);

  // Hiding and then showing again returns to the full set, so the two clicks undo each other.
  Main().Click("标签14");
  Main().Click("按钮11");
  EXPECT_EQ(VisibleFormControls(), shown);
}

}  // namespace
}  // namespace vel::browsertest
