// The tool panel's folder labels and its "更多功能" label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/main_window_harness.h"

namespace vel::browsertest {
namespace {

class PanelLabelsTest : public MainWindowTest {
 protected:
  PanelLabelsTest() { Start(); }
};

TEST_F(PanelLabelsTest, AFolderLabelOpensItsSlotsFolderInANewTab) {
  // Labels 标签2 to 标签8 open folders Q2 to Q8. Each click adds a tab, so starting from the single
  // tab after Start, the label for n leaves tab n - 1 current.
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const std::string folder = "D:\\外挂\\Q" + std::to_string(n);
    Main().Click("标签" + std::to_string(n));
    EXPECT_EQ(AddressBox(), folder);
    ASSERT_TRUE(TabsPaired(*this));
    EXPECT_EQ(program.CurrentTab, n - 1);
    EXPECT_EQ(CurrentBrowser().Navigations(), std::vector<std::string>{folder});
  }
  // None of these labels shows a message box.
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

TEST_F(PanelLabelsTest, MoreFunctionsShowsItsNoticeWithAnOkButton) {
  Main().Click("标签9");
  ASSERT_EQ(runtime.messageBoxes.size(), 1u);
  const MessageBoxCall& box = runtime.messageBoxes[0];
  EXPECT_EQ(box.text, "如果你有好的软件或功能，请到论坛本站软件版块发贴，我们能做到的，尽量添加！");
  EXPECT_EQ(box.title, "");
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  // The notice opens no tab; only the start tab remains.
  EXPECT_EQ(Strip().Count(), 1);
}

}  // namespace
}  // namespace vel::browsertest
