// Pages on screen under the scene-graph renderer the runtime chose for this
// machine: the page's own colours reach the window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "runtime/qt/widgets/qt_web_browser.h"
#include "tests/runtime/qt/browser_window_form.h"
#include "tests/runtime/qt/web_test_fixture.h"
#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;

namespace {

constexpr QRgb kPageColour = 0x2a6fdb;  // painted.html's background

class PagePaintingTest : public WebTest {
 protected:
  void OpenPainted() {
    window_ = &rt_.LoadStartWindow(BrowserWindowForm());
    window_->Get<WebBrowser>("WebBrowser1").Navigate(Url("/painted.html"));
  }

  // The colour on screen in the middle of the browser's area.
  QRgb ColourOnScreen() {
    auto* control = dynamic_cast<WebBrowserControl*>(window_->Find("WebBrowser1"));
    QWidget* view = control->View();
    const QPoint middle = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1)
                            .toImage();
    return shot.pixel(0, 0) & 0xFFFFFFu;
  }

  QtRuntime rt_{"vel"};
  Window* window_ = nullptr;
};

TEST_F(PagePaintingTest, ThePagesColoursReachTheScreen) {
  OpenPainted();
  EXPECT_TRUE(WaitUntil([&] { return ColourOnScreen() == kPageColour; }))
      << std::hex << "on screen: " << ColourOnScreen();
}

}  // namespace
}  // namespace vel::qt::testing
