/*
 * Zooms a web view in fixed steps. Ctrl with =, +, - or 0 on frame, and Ctrl with the wheel over
 * the view's surface, reach Step or Reset. SetPercent stores the level for the current host and
 * sets the zoom factor. On each URL change and finished load, the stored level for the new host is
 * applied, or 100 when there is none. onLevel_ is told only while frame is visible, and again when
 * frame is shown.
 */
#include "runtime/qt/widgets/browser_zoom.h"

#include <QChildEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "runtime/qt/widgets/site_zoom_levels.h"

namespace vel::qt {
namespace {

// Must stay ascending for the binary searches in Step.
constexpr std::array<int, 17> kSteps = {25,  33,  50,  67,  75,  80,  90,  100, 110,
                                        125, 150, 175, 200, 250, 300, 400, 500};

}  // namespace

BrowserZoom::BrowserZoom(QWebEngineView& view, QWidget& frame,
                         std::function<void(int percent)> onLevel)
    : QObject(&view), view_(view), frame_(frame), onLevel_(std::move(onLevel)) {
  AddShortcuts(frame);
  frame.installEventFilter(this);
  view.installEventFilter(this);
  for (QObject* child : view.children()) child->installEventFilter(this);
  QObject::connect(&view, &QWebEngineView::urlChanged, this, [this] { ApplySitesLevel(); });
  QObject::connect(&view, &QWebEngineView::loadFinished, this, [this] { ApplySitesLevel(); });
}

void BrowserZoom::AddShortcuts(QWidget& frame) {
  const auto bind = [&frame, this](QKeyCombination keys, void (BrowserZoom::*action)()) {
    auto* shortcut = new QShortcut(QKeySequence(keys), &frame);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, action);
  };
  // Plus is "=" without Shift on most keyboards, and has its own key on the keypad.
  bind(Qt::ControlModifier | Qt::Key_Equal, &BrowserZoom::ZoomIn);
  bind(Qt::ControlModifier | Qt::Key_Plus, &BrowserZoom::ZoomIn);
  bind(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus, &BrowserZoom::ZoomIn);
  bind(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Equal, &BrowserZoom::ZoomIn);
  bind(Qt::ControlModifier | Qt::Key_Minus, &BrowserZoom::ZoomOut);
  bind(Qt::ControlModifier | Qt::Key_0, &BrowserZoom::Reset);
}

int BrowserZoom::Percent() const { return percent_; }
void BrowserZoom::ZoomIn() { Step(1); }
void BrowserZoom::ZoomOut() { Step(-1); }
void BrowserZoom::Reset() { SetPercent(100); }

// From 100, up gives upper_bound 110 and down gives the entry before lower_bound's 100, which is
// 90. A level not in the list, such as 120, goes up to 125 or down to 110. Up at 500 and down at
// 25 change nothing.
void BrowserZoom::Step(int direction) {
  if (direction > 0) {
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), percent_);
    if (next != kSteps.end()) SetPercent(*next);
  } else {
    const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), percent_);
    if (next != kSteps.begin()) SetPercent(*(next - 1));
  }
}

void BrowserZoom::SetPercent(int percent) {
  percent_ = percent;
  // The level is remembered under the page's host, so every page of that host gets it.
  RememberSiteZoomLevel(Site(), percent);
  view_.setZoomFactor(percent / 100.0);
  if (onLevel_ && frame_.isVisible()) onLevel_(percent_);
}

void BrowserZoom::ApplySitesLevel() {
  // Sets the level without remembering it again.
  percent_ = SiteZoomLevel(Site()).value_or(100);
  view_.setZoomFactor(percent_ / 100.0);
  if (onLevel_ && frame_.isVisible()) onLevel_(percent_);
}

QString BrowserZoom::Site() const { return view_.url().host(); }

bool BrowserZoom::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // Reports the level when frame is shown, because reports made while it was hidden were
      // skipped.
      if (watched == &frame_ && onLevel_) onLevel_(percent_);
      break;
    case QEvent::ChildAdded:
      // The engine's drawing surface arrives after the view; its wheel
      // events are the ones that count.
      if (watched == &view_) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
      break;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // A wheel without Ctrl, or one that moves only sideways, is passed on.
      if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0) break;
      // One step for each wheel event, whatever the size of the delta. Returning true keeps the
      // page from scrolling.
      Step(wheel->angleDelta().y() > 0 ? 1 : -1);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vel::qt
