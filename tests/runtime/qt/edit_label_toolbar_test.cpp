// Edit boxes, labels, buttons and the toolbar as real widgets: what they keep
// and which events a user's keys and clicks raise.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/support/event_wait.h"
#include "tests/runtime/qt/test_window.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;

namespace {

// Both edit boxes, the label, the button and the toolbar are the widgets the tests below look up
// by name. 编辑框2 lies outside the 593x402 form and is passed false; the hidden-box test expects it
// never to show.
FormDef SmallForm() {
  FormDef form;
  form.rect = {50, 50, 593, 402};
  form.controls.push_back(TestControl("编辑框_网址", ControlKind::EditBox, {46, 39, 354, 22}));
  form.controls.push_back(
      TestControl("编辑框2", ControlKind::EditBox, {568, 608, 32, 24}, "", false));
  form.controls.push_back(TestControl("标签14", ControlKind::Label, {352, 8, 24, 16}, "隐藏"));
  form.controls.push_back(TestControl("按钮_跳转", ControlKind::Button, {408, 39, 60, 24}, "跳转"));
  ControlDef toolbar = TestControl("工具条_操作", ControlKind::Toolbar, {0, 0, 405, 49});
  // The second field is the hint. The toolbar test expects an empty hint to leave the caption as
  // the tooltip (action 1 shows "前进"), and "默认浏览器" to become action 3's tooltip.
  toolbar.toolButtons = {{"后退", "", "go-previous"},
                         {"前进", "", "go-next"},
                         {"停止", "", "process-stop"},
                         {"设置", "默认浏览器", "preferences-system"}};
  form.controls.push_back(toolbar);
  return form;
}

class ControlsTest : public ::testing::Test {
 protected:
  // Each test gets a new window. The tests compare Events() with exact lists, so they rely on it
  // starting with nothing recorded.
  TestWindow window_{SmallForm()};
  // static_cast: the address box is taken to be a QLineEdit.
  QLineEdit* Address() { return static_cast<QLineEdit*>(window_.WidgetOf("编辑框_网址")); }
};

TEST_F(ControlsTest, EditBoxesKeepTheirTextExactlyAsSet) {
  // These cover mixed and lone line endings, edge spaces, empty text and a 100000-character value.
  // Each must come back byte for byte, even after Maximize resizes the window in between.
  const std::string texts[] = {
      "[Q2]\r\nm=农场助手\r\n[Q3]\nm=牧场\r", "\r\n", " 两端有空格 ", "",
      std::string(100000, 'x') + "\r\n尾",
  };
  // The visible box and the hidden one must both keep text alike.
  for (const char* name : {"编辑框_网址", "编辑框2"}) {
    Control& box = window_.W().Any(name);
    for (const std::string& text : texts) {
      box.SetText(text);
      window_.W().Maximize();
      EXPECT_EQ(box.Text(), text) << name;
    }
  }
}

TEST_F(ControlsTest, HiddenEditBoxesNeverShowWhateverTheWindowSize) {
  window_.W().Maximize();
  // At 2000x2000 the window covers 编辑框2's place at (568, 608), so only its hidden state can keep
  // it unseen.
  window_.TopLevel()->resize(2000, 2000);
  EXPECT_FALSE(window_.W().Any("编辑框2").Visible());
  EXPECT_FALSE(window_.WidgetOf("编辑框2")->isVisible());
  EXPECT_TRUE(window_.WidgetOf("编辑框_网址")->isVisible());
}

TEST_F(ControlsTest, TypedTextReachesTheEditBoxAndEachKeyIsRaised) {
  Address()->setFocus();
  QTest::keyClicks(Address(), "ab1");
  EXPECT_EQ(window_.W().Any("编辑框_网址").Text(), "ab1");
  const ControlRef box = window_.RefOf("编辑框_网址");
  // The key code is the upper-case character's code ('a' gives 65, '1' gives 49), and the second
  // number is 0 with no modifier.
  EXPECT_EQ(window_.Events(),
            (std::vector<RaisedEvent>{
                {"keyDown 65 0", box}, {"keyDown 66 0", box}, {"keyDown 49 0", box}}));
}

TEST_F(ControlsTest, EnterInAnEditBoxRaisesKeyDown13AndLeavesTheText) {
  window_.W().Any("编辑框_网址").SetText("  about:blank  ");
  QTest::keyClick(Address(), Qt::Key_Return);
  QTest::keyClick(Address(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(Address(), Qt::Key_Return, Qt::ControlModifier);
  const ControlRef box = window_.RefOf("编辑框_网址");
  EXPECT_EQ(window_.Events(),
            (std::vector<RaisedEvent>{
                {"keyDown 13 0", box}, {"keyDown 13 0", box}, {"keyDown 13 1", box}}));
  // Enter raises no navigation here: the spaces around the text are kept.
  EXPECT_EQ(window_.W().Any("编辑框_网址").Text(), "  about:blank  ");
}

TEST_F(ControlsTest, PressingALabelOrClickingAButtonRaisesClick) {
  // A separate press and release on the label is enough to raise click.
  QTest::mousePress(window_.WidgetOf("标签14"), Qt::LeftButton);
  QTest::mouseRelease(window_.WidgetOf("标签14"), Qt::LeftButton);
  QTest::mouseClick(window_.WidgetOf("按钮_跳转"), Qt::LeftButton);
  EXPECT_EQ(window_.Events(), (std::vector<RaisedEvent>{{"click", window_.RefOf("标签14")},
                                                        {"click", window_.RefOf("按钮_跳转")}}));
}

TEST_F(ControlsTest, ToolbarButtonsRaiseTheirIndexAndShowTheirHint) {
  auto* toolbar = static_cast<QToolBar*>(window_.WidgetOf("工具条_操作"));
  const QList<QAction*> actions = toolbar->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
  // The third button is clicked, then the first; the events must carry indexes 2 and 0 in that
  // order, with the toolbar as their source.
  QTest::mouseClick(toolbar->widgetForAction(actions[2]), Qt::LeftButton);
  QTest::mouseClick(toolbar->widgetForAction(actions[0]), Qt::LeftButton);
  // A press reaches the program from the event loop, in the order pressed.
  ASSERT_TRUE(WaitUntil([this] { return window_.Events().size() == 2; }));
  const ControlRef source = window_.RefOf("工具条_操作");
  EXPECT_EQ(window_.Events(),
            (std::vector<RaisedEvent>{{"buttonClick 2", source}, {"buttonClick 0", source}}));
  EXPECT_EQ(actions[3]->text().toStdString(), "设置");
  EXPECT_EQ(actions[3]->toolTip().toStdString(), "默认浏览器");
  EXPECT_EQ(actions[1]->toolTip().toStdString(), "前进");
}

}  // namespace
}  // namespace vel::qt::testing
