#include "runtime/qt/widgets/web_fullscreen.h"

#include <QAction>
#include <QBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>
#include <QWebEngineSettings>
#include <memory>

namespace vel::qt {
namespace {

// A window of its own on the whole screen that holds the browser's view
// while the page is in fullscreen; the view goes back to its place in the
// browser when the page leaves.
class FullScreenWindow : public QWidget {
 public:
  explicit FullScreenWindow(QWebEngineView* view)
      : QWidget(view->parentWidget(), Qt::Window), view_(view), home_(view->parentWidget()) {
    setObjectName(QStringLiteral("vel.fullScreen"));
    // Esc leaves, and so does F11: the window behind is not the one shown.
    auto* leave = new QAction(this);
    leave->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F11)});
    connect(leave, &QAction::triggered,
            [this] { view_->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    if (auto* homeLayout = qobject_cast<QBoxLayout*>(home_->layout())) {
      place_ = homeLayout->indexOf(view_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Without a window manager nobody gives a fullscreen window the
    // screen's size, so it is given here as well.
    setGeometry(view_->window()->geometry());
    showFullScreen();
    if (QScreen* screen = home_->screen()) setGeometry(screen->geometry());
    activateWindow();
    view_->setFocus();
  }

  // Puts the view back in the browser and ends the window once the events
  // under way are done.
  void Leave() {
    if (auto* homeLayout = qobject_cast<QBoxLayout*>(home_->layout())) {
      homeLayout->insertWidget(place_, view_);
    }
    view_->show();
    hide();
    deleteLater();
  }

 private:
  QWebEngineView* view_;
  QWidget* home_;
  int place_ = 0;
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
