// The zoom of a web browser: Ctrl+plus, Ctrl+minus and Ctrl+0 while the
// browser is shown, Ctrl+wheel over its page, in the usual steps from 25% to
// 500%. The level is remembered per site (host), across restarts too
// (site_zoom_levels.h), and applied whenever a page of that site is shown.
#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineView>
#include <functional>

namespace vel::qt {

class BrowserZoom : public QObject {
 public:
  // `frame` is the browser's own widget, whose shortcuts fire only while it
  // is shown; `onLevel` hears the level (in percent) whenever it changes on
  // the shown browser and whenever the browser is shown.
  BrowserZoom(QWebEngineView& view, QWidget& frame, std::function<void(int percent)> onLevel);

  int Percent() const;
  void ZoomIn();
  void ZoomOut();
  void Reset();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddShortcuts(QWidget& frame);
  void Step(int direction);
  void SetPercent(int percent);
  void ApplySitesLevel();
  QString Site() const;

  QWebEngineView& view_;
  QWidget& frame_;
  std::function<void(int)> onLevel_;
  int percent_ = 100;
};

}  // namespace vel::qt
