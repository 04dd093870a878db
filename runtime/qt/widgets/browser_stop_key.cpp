/*
 * Stops a loading page on Esc. The filter is parented to the view and watches it and its children,
 * adding children that appear later. loadStarted and loadFinished keep loading_ current, and an
 * Esc without modifiers during a load calls stop().
 */
#include "runtime/qt/widgets/browser_stop_key.h"

#include <QChildEvent>
#include <QKeyEvent>

namespace vel::qt {

BrowserStopKey::BrowserStopKey(QWebEngineView& view) : QObject(&view), view_(view) {
  view.installEventFilter(this);
  for (QObject* child : view.children()) child->installEventFilter(this);
  QObject::connect(&view, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
  QObject::connect(&view, &QWebEngineView::loadFinished, this, [this] { loading_ = false; });
}

bool BrowserStopKey::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_ && event->type() == QEvent::ChildAdded) {
    // The engine's drawing surface, which gets the keys, arrives later.
    static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
  } else if (event->type() == QEvent::KeyPress && loading_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) view_.stop();
  }
  // Always returns the base result, so the key still reaches the page.
  return QObject::eventFilter(watched, event);
}

}  // namespace vel::qt
