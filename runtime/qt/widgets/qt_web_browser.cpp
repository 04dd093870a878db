/*
 * Hosts a Qt WebEngine view inside a plain frame widget. The view, its page, its keys and its
 * signal connections are all created on the first call to View(). Until then, account and mute
 * settings are only stored, and most navigation calls do nothing. Page events (load finished,
 * title, hovered links, window.status, sound) are raised as program events. New-window requests go
 * to the BrowserHost, which supplies another browser control's view.
 */
#include "runtime/qt/widgets/qt_web_browser.h"

#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineHistory>
#include <algorithm>
#include <cctype>
#include <functional>

#include "runtime/core/path_mapping.h"
#include "runtime/qt/widgets/crash_notice.h"
#include "runtime/qt/widgets/web_accounts.h"
#include "runtime/qt/widgets/web_fullscreen.h"
#include "runtime/qt/widgets/view_graphics.h"
#include "runtime/qt/widgets/web_page.h"
#include "runtime/qt/widgets/browser_find_bar.h"
#include "runtime/qt/widgets/browser_stop_key.h"
#include "runtime/qt/widgets/browser_zoom.h"

namespace vel::qt {
namespace {

// One day; the reload interval is capped there, and 86400 seconds is 86,400,000 milliseconds,
// which still fits an int.
constexpr int kLongestReloadSeconds = 24 * 60 * 60;

// Must match the prefix the status script writes, as console messages are told apart by it.
constexpr char kStatusMarker[] = "\x01vel-status\x01";

// Pages may still set window.status; the engine ignores it, so a small script
// passes it on through the console.
const char kStatusScript[] = R"JS(
(function () {
  var text = '';
  try {
    Object.defineProperty(window, 'status', {
      configurable: true,
      get: function () { return text; },
      set: function (value) { text = String(value); console.info('\u0001vel-status\u0001' + text); }
    });
  } catch (e) {}
})();
)JS";

class BrowserPage : public WebPage {
 public:
  BrowserPage(QWebEngineProfile* profile, QObject* parent,
              std::function<void(const QString&)> onStatus)
      : WebPage(profile, parent), onStatus_(std::move(onStatus)) {
    QWebEngineScript script;
    script.setName(QStringLiteral("vel-status"));
    script.setSourceCode(QString::fromUtf8(kStatusScript));
    // Injected at document creation in the main world, so the property is replaced before the
    // page's own scripts run and they see it. Subframes are left out.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
  }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                const QString&) override {
    const QString marker = QString::fromUtf8(kStatusMarker);
    // Only messages starting with the marker are passed on, with the marker cut off. Every other
    // console message is dropped.
    if (message.startsWith(marker) && onStatus_) onStatus_(message.mid(marker.size()));
  }

 private:
  std::function<void(const QString&)> onStatus_;
};

class BrowserView : public QWebEngineView {
 public:
  BrowserView(QWidget* parent, std::function<QWebEngineView*()> onNewWindow)
      : QWebEngineView(parent), onNewWindow_(std::move(onNewWindow)) {}

 protected:
  QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override {
    // A nullptr result means no new window is opened for the page's request.
    return onNewWindow_ ? onNewWindow_() : nullptr;
  }

 private:
  std::function<QWebEngineView*()> onNewWindow_;
};

bool IsDrivePath(const std::string& address) {
  // A letter and a colon, alone or followed by a slash or backslash: "C:", "c:/x" and "C:\x"
  // match, while "C:x" and "ab:" do not.
  return address.size() >= 2 && std::isalpha(static_cast<unsigned char>(address[0])) &&
         address[1] == ':' && (address.size() == 2 || address[2] == '\\' || address[2] == '/');
}

}  // namespace

QUrl AddressToUrl(const std::string& address) {
  if (IsDrivePath(address)) {
    // Drive paths are mapped to native form first and become file URLs.
    return QUrl::fromLocalFile(QString::fromStdString(paths::ToNative(address)));
  }
  const QString text = QString::fromStdString(address);
  if (text.startsWith(QLatin1String("about:"))) return QUrl(text);
  // fromUserInput turns a bare host such as "example.com" into an http URL.
  return QUrl::fromUserInput(text);
}

WebBrowserControl::WebBrowserControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                     BrowserHost& host, QWidget* parent)
    : WidgetControl<WebBrowser>(def, ref, sink), host_(host) {
  auto* frame = new QWidget(parent);
  auto* layout = new QVBoxLayout(frame);
  // Zero margins let the view, added later, fill the whole frame.
  layout->setContentsMargins(0, 0, 0, 0);
  Attach(frame);
}

QWebEngineView* WebBrowserControl::View() {
  if (view_ != nullptr) return view_;
  // The new-window callback asks the host for a browser and returns that browser's view, creating
  // it if need be.
  view_ = new BrowserView(Widget(), [this]() -> QWebEngineView* {
    WebBrowserControl* target = host_.OpenRequestedWindow(*this);
    return target ? target->View() : nullptr;
  });
  view_->setObjectName(QString::fromStdString(Name() + ".view"));
  // The page is parented to view_, so view_ must exist before MakePage runs.
  QWebEnginePage* page = MakePage();
  // Replacing the view's page before anything else is hooked up means the later connections and
  // helpers all see this page.
  view_->setPage(page);
  Widget()->layout()->addWidget(view_);
  AllowFullScreen(view_);
  ShowNoticeWhenRendererDies(view_);
  ReleaseGraphicsWhileHidden(*view_);
  AddOwnKeys();
  QObject::connect(page, &QWebEnginePage::linkHovered, [this](const QString& url) {
    ReportStatus(url);
  });
  QObject::connect(view_, &QWebEngineView::loadFinished, [this](bool) {
    RaiseEvent(Events().documentComplete);
  });
  QObject::connect(view_, &QWebEngineView::titleChanged, [this](const QString& title) {
    if (Events().titleChange) {
      RaiseEvent([this, title] { Events().titleChange(title.toStdString()); });
    }
  });
  return view_;
}

// The page on the account's profile (the shared one for the main account or
// a name the accounts refuse), muted as asked before it existed; its sound
// is reported as it starts and stops.
QWebEnginePage* WebBrowserControl::MakePage() {
  // A nullptr profile stands for the shared profile. When AccountProfile gives none for a name,
  // account_ is cleared so Account() reports the shared one.
  QWebEngineProfile* profile = account_.isEmpty() ? nullptr : AccountProfile(account_);
  if (profile == nullptr) account_.clear();
  auto* page = new BrowserPage(profile, view_, [this](const QString& text) { ReportStatus(text); });
  if (profile != nullptr) CountAccountPage(account_, *page);
  // Applies the mute set before the page existed.
  page->setAudioMuted(muted_);
  const auto reportSound = [this] { RaiseEvent(Events().soundChanged); };
  QObject::connect(page, &QWebEnginePage::recentlyAudibleChanged, reportSound);
  QObject::connect(page, &QWebEnginePage::audioMutedChanged, reportSound);
  return page;
}

// Keys that act on the shown browser alone: zoom, find, Esc while loading,
// and Ctrl+F5, which reloads bypassing the cache.
void WebBrowserControl::AddOwnKeys() {
  new BrowserStopKey(*view_);
  zoom_ = new BrowserZoom(*view_, *Widget(), [this](int percent) { host_.ShowZoom(percent); });
  findBar_ = new BrowserFindBar(*view_, *Widget(), QString::fromStdString(Name()));
  auto* hardReload = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F5), Widget());
  // Active whenever the browser's window has focus, not only when the view has focus.
  hardReload->setContext(Qt::WindowShortcut);
  // Using view_ as the context drops the connection if the view is deleted.
  QObject::connect(hardReload, &QShortcut::activated, view_,
                   [this] { view_->triggerPageAction(QWebEnginePage::ReloadAndBypassCache); });
}

void WebBrowserControl::ReportStatus(const QString& text) {
  if (Events().statusText) {
    RaiseEvent([this, text] { Events().statusText(text.toStdString()); });
  }
}

// Navigating is what first creates the view.
void WebBrowserControl::Navigate(const std::string& address) { View()->setUrl(AddressToUrl(address)); }

void WebBrowserControl::GoBack() {
  if (view_ && view_->history()->canGoBack()) view_->back();
}

void WebBrowserControl::GoForward() {
  if (view_ && view_->history()->canGoForward()) view_->forward();
}

void WebBrowserControl::Stop() {
  if (view_) view_->stop();
}

void WebBrowserControl::Reload() {
  if (view_) view_->reload();
}

std::string WebBrowserControl::Location() const {
  return view_ ? view_->url().toString().toStdString() : std::string();
}

void WebBrowserControl::SetAccount(const std::string& account) {
  // The profile is fixed when the page is made, so an account set after the view exists is
  // ignored.
  if (view_ == nullptr) account_ = QString::fromStdString(account);
}

std::string WebBrowserControl::Account() const { return account_.toStdString(); }

void WebBrowserControl::SetMuted(bool muted) {
  muted_ = muted;
  // The value is stored as well, for a page not yet made.
  if (view_) view_->page()->setAudioMuted(muted);
}

bool WebBrowserControl::Muted() const { return view_ ? view_->page()->isAudioMuted() : muted_; }

bool WebBrowserControl::Audible() const { return view_ && view_->page()->recentlyAudible(); }

void WebBrowserControl::SetReloadInterval(int seconds) {
  // Zero or a negative value stops reloading and frees the timer.
  if (seconds <= 0) {
    delete reloadTimer_;
    reloadTimer_ = nullptr;
    return;
  }
  if (reloadTimer_ == nullptr) {
    reloadTimer_ = new QTimer(Widget());
    QObject::connect(reloadTimer_, &QTimer::timeout, [this] { Reload(); });
  }
  // Restarting resets the countdown. For example, 90 gives 90000 ms, and 100000 is capped to 86400
  // seconds.
  reloadTimer_->start(std::min(seconds, kLongestReloadSeconds) * 1000);
}

int WebBrowserControl::ReloadInterval() const {
  // Whole seconds, given back from the timer's millisecond interval.
  return reloadTimer_ ? reloadTimer_->interval() / 1000 : 0;
}

}  // namespace vel::qt
