// The web browser control on Qt WebEngine. The engine view is made on first
// use, so hidden templates cost nothing.
#pragma once

#include <QTimer>
#include <QWebEngineView>

#include "runtime/qt/widgets/qt_control_base.h"

namespace vel::qt {
class BrowserZoom;
class BrowserFindBar;
}  // namespace vel::qt

namespace vel::qt {

class WebBrowserControl;

// The window that owns browsers: it answers a page's request for a new window.
class BrowserHost {
 public:
  virtual ~BrowserHost() = default;
  // Raises the requester's new-window event and gives the browser that the
  // program opened for it, or nullptr when it opened none.
  virtual WebBrowserControl* OpenRequestedWindow(WebBrowserControl& requester) = 0;
  // The shown browser's zoom level changed, or another browser was shown.
  virtual void ShowZoom(int percent) = 0;
};

class WebBrowserControl : public WidgetControl<WebBrowser> {
 public:
  WebBrowserControl(const ControlDef& def, ControlRef ref, EventSink& sink, BrowserHost& host,
                    QWidget* parent);
  void Navigate(const std::string& address) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  void Reload() override;
  std::string Location() const override;
  void SetAccount(const std::string& account) override;
  std::string Account() const override;
  void SetMuted(bool muted) override;
  bool Muted() const override;
  bool Audible() const override;
  void SetReloadInterval(int seconds) override;
  int ReloadInterval() const override;

  QWebEngineView* View();
  // Zoom and find are the browser's own (browser_zoom.h, browser_find_bar.h);
  // both exist once the view does.
  BrowserZoom* Zoom() const { return zoom_; }
  BrowserFindBar* FindBar() const { return findBar_; }

 private:
  void ReportStatus(const QString& text);
  void AddOwnKeys();
  QWebEnginePage* MakePage();

  BrowserHost& host_;
  QWebEngineView* view_ = nullptr;
  BrowserZoom* zoom_ = nullptr;
  BrowserFindBar* findBar_ = nullptr;
  QString account_;  // empty: the shared profile
  bool muted_ = false;
  QTimer* reloadTimer_ = nullptr;
};

// What an address typed by a user or handed by the program means as a URL:
// drive paths and local paths become file URLs, a bare host gets http.
QUrl AddressToUrl(const std::string& address);

}  // namespace vel::qt
