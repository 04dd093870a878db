#include "runtime/qt/widgets/web_fullscreen.h"

#include <QAction>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>
#include <QWebEngineSettings>
#include <memory>

namespace vel::qt {
namespace {

// A window of its own on the whole screen that shows the page while it is in
// fullscreen; the browser gets its page back when it leaves.
class FullScreenWindow : public QWidget {
 public:
  explicit FullScreenWindow(QWebEngineView* browserView)
      : QWidget(browserView, Qt::Window),
        view_(new QWebEngineView(this)),
        browserView_(browserView) {
    setObjectName(QStringLiteral("vel.fullScreen"));
    auto* leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    connect(leave, &QAction::triggered,
            [this] { view_->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    view_->setPage(browserView_->page());
    if (QScreen* screen = browserView_->screen()) setGeometry(screen->geometry());
    view_->resize(size());
    showFullScreen();
    activateWindow();
    view_->setFocus();
  }

  // Gives the page back to the browser and ends the window once the events
  // under way are done.
  void Leave() {
    hide();
    if (browserView_) browserView_->setPage(view_->page());
    deleteLater();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { view_->resize(size()); }

 private:
  QWebEngineView* view_;
  QPointer<QWebEngineView> browserView_;
};

void ToggleWindowFullScreen(QWidget* window) {
  if (window->isFullScreen()) {
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
  } else {
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
  }
}

}  // namespace

void AllowFullScreen(QWebEngineView* view) {
  view->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  auto window = std::make_shared<QPointer<FullScreenWindow>>();
  QObject::connect(view->page(), &QWebEnginePage::fullScreenRequested, view,
                   [view, window](QWebEngineFullScreenRequest request) {
                     request.accept();
                     if (request.toggleOn() && *window == nullptr) {
                       *window = new FullScreenWindow(view);
                     } else if (!request.toggleOn() && *window != nullptr) {
                       (*window)->Leave();
                       *window = nullptr;
                     }
                   });
  auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), view->parentWidget());
  f11->setContext(Qt::WindowShortcut);
  QObject::connect(f11, &QShortcut::activated, view,
                   [view] { ToggleWindowFullScreen(view->window()); });
}

}  // namespace vel::qt
