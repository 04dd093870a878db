// The tab strip as real widgets: where its tabs show, and which events the
// user's gestures and the program's changes raise.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>

#include "tests/runtime/qt/test_window.h"

namespace vel::qt::testing {
namespace {

// One name serves as the control's name in the form and as the key for Get and RefOf, so all three
// agree.
constexpr const char* kStrip = "高级选择夹_网页";

// A single tab strip whose x of -111 puts it partly left of the client area.
FormDef StripForm(std::vector<std::string> tabs) {
  FormDef form;
  form.rect = {50, 50, 593, 402};
  ControlDef strip = TestControl(kStrip, ControlKind::TabStrip, {-111, 65, 551, 25});
  strip.font = "宋体";
  strip.items = std::move(tabs);
  form.controls.push_back(strip);
  return form;
}

class TabStripTest : public ::testing::Test {
 protected:
  // A new window with three tabs for each test, so no test sees another's tabs or journal.
  TestWindow window_{StripForm({"第一页", "second", "第三"})};
  TabStrip& Strip() { return window_.W().Get<TabStrip>(kStrip); }
  // The first QTabBar under the top-level widget is taken as the strip's bar.
  QTabBar* Bar() { return window_.TopLevel()->findChild<QTabBar*>(); }
  ControlRef Source() { return window_.RefOf(kStrip); }
  // The style decides on which side a tab's close button sits, so both are tried; the result is
  // null when neither side holds a button.
  QAbstractButton* CloseButton(int index) {
    QWidget* button = Bar()->tabButton(index, QTabBar::RightSide);
    if (button == nullptr) button = Bar()->tabButton(index, QTabBar::LeftSide);
    return qobject_cast<QAbstractButton*>(button);
  }
};

TEST_F(TabStripTest, AStripDesignedOutsideTheWindowShowsItsFirstTabAtTheLeftEdge) {
  // tabRect is in the bar's own coordinates, so it is shifted by the bar's position in the client;
  // the left edge is 0 even though Geometry() still reports -111.
  const QRect firstTab = Bar()->tabRect(0).translated(Bar()->mapTo(window_.Client(), QPoint()));
  EXPECT_EQ(firstTab.left(), 0);
  EXPECT_EQ(firstTab.top(), 65);
  EXPECT_EQ(Strip().Geometry(), (Rect{-111, 65, 551, 25}));
  // After the window has laid the strip out across its width, still so.
  Strip().SetGeometry({-111, 65, 1000, 25});
  EXPECT_EQ(Bar()->mapTo(window_.Client(), Bar()->tabRect(0).topLeft()).x(), 0);
}

TEST_F(TabStripTest, CaptionsAndHintsAreTheTabsOwnTexts) {
  Strip().SetCaption(1, "农场牧场好友");
  Strip().SetHint(1, "农场牧场好友 - 完整的网页标题");
  EXPECT_EQ(Strip().Caption(1), "农场牧场好友");
  EXPECT_EQ(Strip().Hint(1), "农场牧场好友 - 完整的网页标题");
  EXPECT_EQ(Bar()->tabText(1).toStdString(), "农场牧场好友");
  EXPECT_EQ(Bar()->tabToolTip(1).toStdString(), "农场牧场好友 - 完整的网页标题");
  EXPECT_EQ(Strip().Hint(0), "");
  // Setting texts from the program raises no event.
  EXPECT_TRUE(window_.Events().empty());
}

TEST_F(TabStripTest, TheCloseButtonAndAMiddleClickRaiseACloseRequestForTheirTab) {
  ASSERT_NE(CloseButton(2), nullptr);
  QTest::mouseClick(CloseButton(2), Qt::LeftButton);
  // The journal keeps the click order, so the expected events run 2, 1, 0.
  QTest::mouseClick(Bar(), Qt::MiddleButton, {}, Bar()->tabRect(1).center());
  QTest::mouseClick(Bar(), Qt::MiddleButton, {}, Bar()->tabRect(0).center());
  EXPECT_EQ(window_.Events(), (std::vector<RaisedEvent>{{"closeRequest 2", Source()},
                                                        {"closeRequest 1", Source()},
                                                        {"closeRequest 0", Source()}}));
  // A request closes nothing by itself: that is the program's decision.
  EXPECT_EQ(Strip().Count(), 3);
}

TEST_F(TabStripTest, AMiddleClickBesideTheTabsRequestsNothing) {
  // 20 pixels right of the last tab, at mid height; the assertion keeps the point on the bar, or
  // the click would miss it and prove nothing.
  const QPoint beside(Bar()->tabRect(2).right() + 20, Bar()->height() / 2);
  ASSERT_LT(beside.x(), Bar()->width());
  QTest::mouseClick(Bar(), Qt::MiddleButton, {}, beside);
  EXPECT_TRUE(window_.Events().empty());
}

TEST_F(TabStripTest, ALeftClickOnATabMakesItCurrentAndRaisesTheChange) {
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(2).center());
  EXPECT_EQ(Strip().Current(), 2);
  EXPECT_EQ(window_.Events(), (std::vector<RaisedEvent>{{"currentChanged", Source()}}));
}

// Each step, and whether it raises the change event, as a QTabBar does.
struct StripStep {
  std::string what;
  std::function<void(TabStrip&)> act;
  // Whether the step raises exactly one event.
  bool raises;
  // The current index after the step; -1 once the strip is empty.
  int current;
  int count;
};

TEST_F(TabStripTest, ProgramChangesRaiseTheChangeEventWhenTheCurrentTabChanges) {
  // The steps build on each other: with tab 2 current of four, removing tab 0 moves it to index 1
  // and raises, removing tab 2 leaves index 1 and is silent, and removing tab 1 makes tab 0
  // current.
  const StripStep steps[] = {
      {"select tab 2", [](TabStrip& s) { s.SetCurrent(2); }, true, 2, 3},
      {"select it again", [](TabStrip& s) { s.SetCurrent(2); }, false, 2, 3},
      {"select a tab that is not there", [](TabStrip& s) { s.SetCurrent(7); }, false, 2, 3},
      {"append a tab", [](TabStrip& s) { EXPECT_EQ(s.Append("load.."), 3); }, false, 2, 4},
      {"remove a tab before the current", [](TabStrip& s) { s.Remove(0); }, true, 1, 3},
      {"remove a tab after the current", [](TabStrip& s) { s.Remove(2); }, false, 1, 2},
      {"remove the current tab", [](TabStrip& s) { s.Remove(1); }, true, 0, 1},
      {"remove a tab that is not there", [](TabStrip& s) { s.Remove(5); }, false, 0, 1},
      {"remove the last tab", [](TabStrip& s) { s.Remove(0); }, true, -1, 0},
      {"append to an empty strip", [](TabStrip& s) { EXPECT_EQ(s.Append(""), 0); }, true, 0, 1},
  };
  for (const StripStep& step : steps) {
    // Cleared for each step, so the count belongs to that step alone.
    window_.Events().clear();
    step.act(Strip());
    EXPECT_EQ(window_.Events().size(), step.raises ? 1u : 0u) << step.what;
    if (!window_.Events().empty()) {
      EXPECT_EQ(window_.Events().front().source, Source()) << step.what;
    }
    EXPECT_EQ(Strip().Current(), step.current) << step.what;
    EXPECT_EQ(Strip().Count(), step.count) << step.what;
  }
}

}  // namespace
}  // namespace vel::qt::testing
