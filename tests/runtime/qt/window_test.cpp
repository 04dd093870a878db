// Windows built from forms: geometry, the status bar's docking, the resize
// event of a maximise, and browsers cloned at run time.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/support/event_wait.h"
#include "tests/runtime/qt/test_window.h"

namespace vel::qt::testing {
using vel::testing::DrainEvents;
using vel::testing::WaitUntil;

namespace {

// The resize handler is read through a pointer at each call, so a test can set it after the window
// exists; an empty function is skipped.
FormDef BrowserForm(std::function<void()>* onResize) {
  FormDef form;
  form.rect = {50, 50, 593, 402};
  // The group box begins at y 88, so the label inside it at y 8 sits at y 96 in the client.
  form.controls.push_back(TestControl("分组框1", ControlKind::GroupBox, {0, 88, 584, 264}));
  ControlDef inPanel = TestControl("标签2", ControlKind::Label, {144, 8, 48, 24}, "打开目录");
  inPanel.parent = "分组框1";
  form.controls.push_back(inPanel);
  form.controls.push_back(TestControl("标签1", ControlKind::Label, {13, 100, 32, 20}, "网址"));
  form.controls.push_back(
      TestControl("WebBrowser1", ControlKind::WebBrowser, {8, 96, 136, 104}, "", false));
  // The bar's designed rectangle is not kept; the tests expect it docked at the bottom across the
  // full width.
  form.controls.push_back(TestControl("状态条", ControlKind::StatusBar, {0, 265, 405, 20}));
  form.menus.push_back({"文件", "文件", true, {{"设置为默认浏览器", "设置为默认浏览器", {}}}});
  form.events.resized = [onResize] {
    if (*onResize) (*onResize)();
  };
  return form;
}

class WindowTest : public ::testing::Test {
 protected:
  // Declared before window_, so it is built before and destroyed after the window whose handler
  // points at it.
  std::function<void()> onResize_;
  TestWindow window_{BrowserForm(&onResize_)};
  Window& W() { return window_.W(); }
};

TEST_F(WindowTest, ControlsSitAtTheFormsCoordinatesInsideTheirGroupBox) {
  EXPECT_EQ(window_.ClientRectOf(window_.WidgetOf("标签1")), (Rect{13, 100, 32, 20}));
  // Geometry() stays relative to the group box while the widget sits at 8 + 88 = 96 in the client.
  EXPECT_EQ(window_.ClientRectOf(window_.WidgetOf("标签2")), (Rect{144, 96, 48, 24}));
  EXPECT_EQ(W().Any("标签2").Geometry(), (Rect{144, 8, 48, 24}));
}

TEST_F(WindowTest, TheStatusBarDocksAtTheBottomAcrossTheClientWidth) {
  auto expectDocked = [this](const char* when) {
    // For example, an 800 by 600 client would give {0, 580, 800, 20}.
    const Rect docked{0, W().ClientHeight() - 20, W().ClientWidth(), 20};
    EXPECT_EQ(W().Any("状态条").Geometry(), docked) << when;
    EXPECT_EQ(window_.ClientRectOf(window_.WidgetOf("状态条")), docked) << when;
    // The bar's bottom edge mapped into the top-level widget equals its height, so nothing lies
    // below the bar.
    EXPECT_EQ(window_.Client()->mapTo(window_.TopLevel(), QPoint(0, docked.top + 20)).y(),
              window_.TopLevel()->height())
        << when << ": the bar ends at the window's bottom edge";
  };
  expectDocked("as created");
  window_.TopLevel()->resize(800, 600);
  // The resize arrives asynchronously, so the test waits until the client width follows.
  ASSERT_TRUE(WaitUntil([this] { return W().ClientWidth() == 800; }));
  expectDocked("resized");
  W().Maximize();
  expectDocked("maximised");
}

TEST_F(WindowTest, MaximizeRaisesTheResizeEventWithTheNewClientSize) {
  std::vector<QSize> seen;
  onResize_ = [&] { seen.emplace_back(W().ClientWidth(), W().ClientHeight()); };
  const QSize before(W().ClientWidth(), W().ClientHeight());
  W().Maximize();
  // Nothing is waited for, so the event must already have been raised within Maximize itself.
  ASSERT_FALSE(seen.empty());
  // Width is compared against the screen's available area; height only has to grow and to match
  // the client widget.
  const QRect screen = window_.TopLevel()->screen()->availableGeometry();
  EXPECT_EQ(seen.front().width(), screen.width());
  EXPECT_GT(seen.front().height(), before.height());
  EXPECT_EQ(seen.front().height(), window_.Client()->height());
  // Once the window system has settled, the client size read back is the
  // size of the real client area.
  DrainEvents();
  EXPECT_EQ(W().ClientWidth(), window_.Client()->width());
  EXPECT_EQ(W().ClientHeight(), window_.Client()->height());
}

TEST_F(WindowTest, ACloneIsAFreshControlWithTheTemplatesGeometryBelowTheFormsControls) {
  const ControlRef original = window_.RefOf("WebBrowser1");
  // Changed before cloning, so the clones take the template's current geometry.
  W().Any("WebBrowser1").SetGeometry({0, 90, 500, 200});
  const ControlRef first = W().Clone("WebBrowser1");
  const ControlRef second = W().Clone("WebBrowser1");
  EXPECT_EQ(first.window, W().Id());
  EXPECT_NE(first.control, original.control);
  EXPECT_NE(second.control, first.control);
  ASSERT_NE(W().Get<WebBrowser>(first), nullptr);
  EXPECT_EQ(W().Find(first)->Geometry(), (Rect{0, 90, 500, 200}));
  // Hidden like the template.
  EXPECT_FALSE(W().Find(first)->Visible());
  EXPECT_EQ(W().Find("WebBrowser1")->Ref(), original) << "the name stays the template's";

  W().Find(first)->SetVisible(true);
  // Where the label lies over the browser, a click reaches the label; the
  // tool panel's group box likewise stays over the clone.
  EXPECT_EQ(window_.Client()->childAt(20, 105), window_.WidgetOf("标签1"));
  // (150, 100) lies in 标签2 (144..192, 96..120 in the client) and in the group box, so either is on
  // top of the clone.
  QWidget* inPanel = window_.Client()->childAt(150, 100);
  ASSERT_NE(inPanel, nullptr);
  EXPECT_TRUE(inPanel == window_.WidgetOf("标签2") || inPanel == window_.WidgetOf("分组框1"));
}

TEST_F(WindowTest, ADestroyedCloneIsGoneButItsTemplateStays) {
  const ControlRef clone = W().Clone("WebBrowser1");
  W().Destroy(clone);
  EXPECT_EQ(W().Find(clone), nullptr);
  // Destroying an already destroyed clone, or an id that was never given out, does nothing.
  W().Destroy(clone);  // twice: nothing happens
  W().Destroy(ControlRef{W().Id(), 12345});
  // Lets any deferred widget deletion run before the template is looked up.
  DrainEvents();
  EXPECT_NE(W().Find("WebBrowser1"), nullptr);
  // An unknown name or a control that is not a browser gives the empty ControlRef.
  EXPECT_EQ(W().Clone("没有这个控件"), ControlRef{});
  EXPECT_EQ(W().Clone("标签1"), ControlRef{}) << "only browsers are cloned";
}

}  // namespace
}  // namespace vel::qt::testing
