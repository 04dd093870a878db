#include "runtime/qt/widgets/view_graphics.h"

#include <QEvent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineView>

namespace vel::qt {
namespace {

// The engine draws a page through a Qt Quick widget inside the view, made
// anew whenever the page moves to another renderer; each one is told, once
// it is about to be shown, not to keep its scene graph while hidden.
class SceneGraphRelease : public QObject {
 public:
  explicit SceneGraphRelease(QWebEngineView& view) : QObject(&view), view_(view) {
    view.installEventFilter(this);
    ApplyToDrawingWidgets();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &view_ && event->type() == QEvent::ChildPolished) ApplyToDrawingWidgets();
    return false;
  }

 private:
  void ApplyToDrawingWidgets() {
    for (QQuickWidget* drawing : view_.findChildren<QQuickWidget*>()) {
      drawing->quickWindow()->setPersistentSceneGraph(false);
    }
  }

  QWebEngineView& view_;
};

}  // namespace

void ReleaseGraphicsWhileHidden(QWebEngineView& view) { new SceneGraphRelease(view); }

}  // namespace vel::qt
