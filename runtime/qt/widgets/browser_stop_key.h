// Esc over a page that is still loading stops it. The key goes on to the
// page all the same: games and page dialogs rely on their own Esc, and a page
// shown full screen leaves it with Esc.
#pragma once

#include <QObject>
#include <QWebEngineView>

namespace vel::qt {

class BrowserStopKey : public QObject {
 public:
  explicit BrowserStopKey(QWebEngineView& view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWebEngineView& view_;
  bool loading_ = false;
};

}  // namespace vel::qt
