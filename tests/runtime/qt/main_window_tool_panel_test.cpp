// The tool panel over the pages: its see-through parts let clicks through to
// the page beneath (a link over the whole page), its own controls keep
// theirs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <optional>

#include "main_window/control_names.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

class ToolPanelTest : public WebTest {
 protected:
  // A point of the window inside the panel that none of the panel's own
  // controls and none of the window's other controls covers, over the page.
  static std::optional<QPoint> SeeThroughPoint(QWidget& window, QWidget& panel, QWidget& page) {
    const QRect area(panel.mapTo(&window, QPoint(0, 0)), panel.size());
    for (int y = area.top() + 20; y < area.bottom() - 10; y += 7) {
      for (int x = area.left() + 10; x < area.right() - 10; x += 7) {
        const QPoint at(x, y);
        if (!QRect(page.mapTo(&window, QPoint(0, 0)), page.size()).contains(at)) continue;
        if (CoveredBySomethingElse(window, panel, page, at)) continue;
        return at;
      }
    }
    return std::nullopt;
  }

  static bool CoveredBySomethingElse(QWidget& window, QWidget& panel, QWidget& page, QPoint at) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (w == &panel || !w->isVisible() || w->isAncestorOf(&page) || w == &page ||
          page.isAncestorOf(w) || w->isAncestorOf(&panel)) {
        continue;
      }
      if (QRect(w->mapTo(&window, QPoint(0, 0)), w->size()).contains(at)) return true;
    }
    return false;
  }

  // A click where the window system puts it: on the widget that the
  // window's own dispatch finds at the point (masks respected).
  static void Click(QWidget& window, QPoint at) {
    QWidget* hit = window.childAt(at);
    if (hit == nullptr) return;
    const QPoint local = hit->mapFrom(&window, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(hit->mapToGlobal(local)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
    QTest::mouseClick(hit, Qt::LeftButton, {}, local);
  }
};

TEST_F(ToolPanelTest, AClickOnTheSeeThroughPartReachesThePage) {
  MainWindowHarness h({Url("/clicks.html")});
  const ControlRef browser = h.P().CurrentBrowser;
  ASSERT_TRUE(h.WaitForTitle(browser, "点击记录"));
  QWidget& window = *h.Bar()->window();
  QWidget* panel = window.findChild<QWidget*>(QString::fromUtf8(main_window::kToolPanel));
  QWidget* page = h.View(browser)->focusProxy();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(panel->isVisible());

  const std::optional<QPoint> at = SeeThroughPoint(window, *panel, *page);
  ASSERT_TRUE(at.has_value()) << "no see-through point over the page";
  QWidget* hit = window.childAt(*at);
  EXPECT_TRUE(hit == page || (hit != nullptr && page->isAncestorOf(hit)))
      << (hit ? hit->objectName().toStdString() : "nothing");
  ASSERT_TRUE(h.WaitForLoads(browser, 1));
  ASSERT_TRUE(h.WaitForFrames(browser));
  Click(window, *at);
  EXPECT_TRUE(h.WaitForLocation(browser, Url("/clicks.html#clicked")))
      << h.Browser(browser).Location();
}

TEST_F(ToolPanelTest, ThePanelsOwnLabelsKeepTheirClicksAndShowAHand) {
  MainWindowHarness h({Url("/clicks.html")});
  const ControlRef browser = h.P().CurrentBrowser;
  ASSERT_TRUE(h.WaitForTitle(browser, "点击记录"));
  QWidget& window = *h.Bar()->window();
  QWidget* panel = window.findChild<QWidget*>(QString::fromUtf8(main_window::kToolPanel));
  for (const char* name : {main_window::kRefreshLabel, main_window::kHideLabel}) {
    auto* label = window.findChild<QLabel*>(QString::fromUtf8(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << name;
  }
  auto* hide = window.findChild<QLabel*>(QString::fromUtf8(main_window::kHideLabel));
  const QPoint onHide = hide->mapTo(&window, hide->rect().center());
  EXPECT_EQ(window.childAt(onHide), hide);
  Click(window, onHide);
  EXPECT_TRUE(WaitUntil([&] { return !panel->isVisible(); })) << "隐藏 hides the panel";
  EXPECT_EQ(h.Browser(browser).Location(), Url("/clicks.html")) << "the page got no click";
}

}  // namespace
}  // namespace vel::qt::testing
