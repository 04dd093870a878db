// What the browser control does on its own, beyond the program's events:
// page dialogs in Chinese through the runtime's message boxes, Chinese error
// pages, fullscreen, the notice of a dead renderer, certificate warnings and
// permission questions.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslCertificate>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <memory>

#include "runtime/qt/chinese_locale.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/qt/widgets/qt_web_browser.h"
#include "runtime/qt/widgets/web_profile.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/browser_window_form.h"
#include "tests/runtime/qt/scoped_env.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

std::string ReadAll(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as an empty string, so a journal never written compares
  // equal to "".
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// A message box of the browser, not yet answered, by its object name.
QMessageBox* OpenBox(const char* name) {
  // Only visible boxes count, so a box already answered and hidden is not returned again; the
  // first match in allWidgets wins.
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->objectName() == QLatin1String(name) && box->isVisible()) return box;
  }
  return nullptr;
}

QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
  // Matches the exact button text and returns null when no button has it.
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// An https site on loopback with a self-signed certificate: every request
// gets a page titled "安全页".
class SelfSignedSite {
 public:
  SelfSignedSite() {
#ifdef VEL_TEST_TLS
    // VEL_TEST_TLS names a path to which ".crt" and ".key" are appended; without it the server
    // never listens, Ready() is false and the https test skips.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(ReadPem(".crt")));
    config.setPrivateKey(QSslKey(ReadPem(".key"), QSsl::Rsa));
    server_.setSslConfiguration(config);
    // QSslServer offers a connection as pending once its TLS handshake has finished, so Serve only
    // sees encrypted sockets.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { Serve(); });
    server_.listen(QHostAddress::LocalHost);
#endif
  }
  bool Ready() const { return server_.isListening(); }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }

 private:
  static QByteArray ReadPem(const char* suffix) {
#ifdef VEL_TEST_TLS
    QFile file(QString::fromUtf8(VEL_TEST_TLS) + QLatin1String(suffix));
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
#endif
    (void)suffix;
    return {};
  }

  void Serve() {
    // Drains every pending connection each time the signal fires.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        // The reply waits for the blank line that ends the request headers; a readyRead without it
        // returns and waits for more.
        if (!socket->readAll().contains("\r\n\r\n")) return;
        const QByteArray body = "<html><head><meta charset=\"utf-8\"><title>安全页</title></head></html>";
        // Content-Length is body.size(), the byte count of the UTF-8 page, and Connection: close
        // with disconnectFromHost ends the socket after one reply.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
      // Each socket deletes itself once disconnected; with socket as the context object both
      // connections end with it.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QSslServer server_;
};

// A click as a user makes it: the pointer arrives first.
void ClickAt(QWidget* surface, QPoint at) {
  // The move event gives the page a pointer position before the press, as a real mouse would; its
  // global position is mapped from the surface.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(surface->mapToGlobal(at)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &move);
  QTest::mouseClick(surface, Qt::LeftButton, {}, at);
}

class BrowserPageTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    LoadChineseTranslations();
    // The default scripted answers "ok,cancel" are taken in order: in the dialog test the alert
    // takes "ok" and the confirm "cancel", so the script yields "no".
    StartRuntime("ok,cancel");
  }
  // The runtime ends here, before the temporary folder and the other members are destroyed.
  void TearDown() override { rt_.reset(); }

  void StartRuntime(const std::string& answers) {
    rt_.reset();
    // The ScopedEnv objects last only until StartRuntime returns, so whatever the runtime takes
    // from these variables it must take while being built and loading the window.
    ScopedEnv log("VEL_DIALOG_LOG", journal_.toStdString());
    ScopedEnv scripted("VEL_DIALOG_ANSWERS", answers);
    rt_ = std::make_unique<QtRuntime>("vel");
    Window& w = rt_->LoadStartWindow(Form());
    browser_ = dynamic_cast<WebBrowserControl*>(w.Find("WebBrowser1"));
    // Every finished load counts, successful or not, so Load also returns true when an error page
    // is shown.
    QObject::connect(browser_->View(), &QWebEngineView::loadFinished, [this](bool) { ++loads_; });
  }

  static FormDef Form() {
    return BrowserWindowForm();
  }

  bool Load(const std::string& url) {
    const int before = loads_;
    browser_->Navigate(url);
    // The result is whether the count rose before WaitUntil gave up.
    return WaitUntil([&] { return loads_ > before; });
  }

  QVariant Run(const QString& script) {
    // The answer sits in a shared_ptr because the callback may run after Run has returned on a
    // timeout; Run then returns an empty QVariant.
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    browser_->View()->page()->runJavaScript(script, [answer](const QVariant& value) {
      *answer = {true, value};
    });
    WaitUntil([&] { return answer->first; });
    return answer->second;
  }

  // The fullscreen page's window, once a click on its button has asked for
  // it; null when it never came.
  QPointer<QWidget> ClickIntoFullscreen() {
    if (!Load(Url("/fullscreen.html"))) return nullptr;
    // The focus proxy is the widget that receives the view's input; without it no click can reach
    // the page.
    QWidget* surface = browser_->View()->focusProxy();
    if (surface == nullptr) return nullptr;
    // The first clicks may come before the page is ready for them.
    QPointer<QWidget> full;
    // shown() also stores the window it finds in full, so after the loop full points at it.
    const auto shown = [&] {
      full = browser_->Widget()->findChild<QWidget*>(QStringLiteral("vel.fullScreen"));
      return full && full->isVisible();
    };
    // At most 40 clicks, each followed by up to 500 ms of waiting, about 20 seconds in all.
    for (int attempt = 0; attempt < 40 && !shown(); ++attempt) {
      ClickAt(surface, QPoint(100, 100));
      WaitUntil(shown, std::chrono::milliseconds(500));
    }
    // QPointer turns null when the fullscreen window is deleted, which the tests use to see
    // fullscreen end.
    return shown() ? full : nullptr;
  }

  bool WaitForScript(const QString& script, const QString& expected) {
    // The script is run again on every poll until its text equals expected.
    return WaitUntil([&] { return Run(script).toString() == expected; });
  }

  QTemporaryDir dir_;
  // journal_ is built from dir_, so dir_ must stay declared before it.
  QString journal_ = dir_.filePath("dialogs.log");
  std::unique_ptr<QtRuntime> rt_;
  WebBrowserControl* browser_ = nullptr;
  int loads_ = 0;
};

TEST_F(BrowserPageTest, PageDialogsHaveAChineseTitleNamingTheHostAndKeepTheJournal) {
  ASSERT_TRUE(Load(Url("/status.html")));
  EXPECT_EQ(Run("alert('你好'); confirm('继续吗') ? 'yes' : 'no'").toString(), "no");
  // Each journal line has three tab-separated fields: a kind, here "none", the title naming the
  // page's host, and the message.
  EXPECT_EQ(ReadAll(journal_),
            "none\t来自 127.0.0.1 的网页消息\t你好\n"
            "none\t来自 127.0.0.1 的网页消息\t继续吗\n");
}

TEST_F(BrowserPageTest, ARefusedConnectionShowsAChineseErrorPage) {
  QTcpServer probe;
  // listen() without a port picks a free one; closing the probe leaves a port where the connection
  // is refused.
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();  // nothing listens there any more
  // Load is true here because the error page also finishes a load.
  ASSERT_TRUE(Load("http://127.0.0.1:" + std::to_string(port) + "/"));
  const QString text = Run("document.body ? document.body.innerText : ''").toString();
  EXPECT_TRUE(text.contains(QStringLiteral("无法访问"))) << text.toStdString();
  // The untranslated English wording must be absent from the page.
  EXPECT_FALSE(text.contains(QStringLiteral("can’t be reached"))) << text.toStdString();
}

TEST_F(BrowserPageTest, ThePagesContextMenuItemsAreChinese) {
  ASSERT_TRUE(Load(Url("/status.html")));
  QWebEnginePage* page = browser_->View()->page();
  const std::pair<QWebEnginePage::WebAction, const char*> items[] = {
      {QWebEnginePage::Back, "后退"}, {QWebEnginePage::Forward, "前进"},
      {QWebEnginePage::Reload, "重新加载"}, {QWebEnginePage::SavePage, "保存页面"},
      {QWebEnginePage::ViewSource, "查看页面源代码"}, {QWebEnginePage::Copy, "复制"}};
  for (const auto& [action, text] : items) {
    // Each listed page action's menu text is compared with its Chinese wording.
    EXPECT_EQ(page->action(action)->text().toStdString(), text);
  }
}

TEST_F(BrowserPageTest, AClickThatAsksForFullscreenFillsTheScreenAndEscLeaves) {
  QPointer<QWidget> full = ClickIntoFullscreen();
  ASSERT_FALSE(full.isNull());
  EXPECT_TRUE(WaitForScript("String(document.fullscreenElement !== null)", "true"));
  const QRect screen = full->screen()->geometry();
  // The fullscreen window must cover the whole screen it is on, and the page's viewport must then
  // match that size.
  EXPECT_TRUE(WaitUntil([&] { return full->geometry() == screen; }));
  EXPECT_TRUE(WaitForScript("String(window.innerWidth) + 'x' + String(window.innerHeight)",
                            QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())));
  EXPECT_EQ(Run("document.fullscreenElement === document.documentElement").toBool(), true);

  QApplication::setActiveWindow(full);
  // Esc goes to the fullscreen window, made active first so it receives the key.
  QTest::keyClick(full, Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return full.isNull(); }));
  EXPECT_TRUE(WaitForScript("String(document.fullscreenElement === null)", "true"));
  // 600 is the width of WebBrowser1 in BrowserControl(), so the page is back at the control's
  // size.
  EXPECT_TRUE(WaitForScript("String(window.innerWidth)", "600"));
  // After leaving fullscreen the view is back inside the control's widget, visible, with the
  // address unchanged.
  EXPECT_EQ(browser_->View()->parentWidget(), browser_->Widget());
  EXPECT_TRUE(browser_->View()->isVisible());
  EXPECT_EQ(browser_->Location(), Url("/fullscreen.html"));
}

TEST_F(BrowserPageTest, F11TogglesTheWindowsFullscreen) {
  ASSERT_TRUE(Load(Url("/status.html")));
  QWidget* window = browser_->View()->window();
  QApplication::setActiveWindow(window);
  QTest::keyClick(window, Qt::Key_F11);
  EXPECT_TRUE(WaitUntil([&] { return window->isFullScreen(); }));
  QTest::keyClick(window, Qt::Key_F11);
  EXPECT_TRUE(WaitUntil([&] { return !window->isFullScreen(); }));
}

TEST_F(BrowserPageTest, F11OnAFullscreenPageLeavesThePagesFullscreenNotTheWindows) {
  QPointer<QWidget> full = ClickIntoFullscreen();
  ASSERT_FALSE(full.isNull());
  QWidget* window = browser_->Widget()->window();
  QApplication::setActiveWindow(full);
  // F11 here ends the page's fullscreen; the outer window must not enter fullscreen.
  QTest::keyClick(full, Qt::Key_F11);
  EXPECT_TRUE(WaitUntil([&] { return full.isNull(); }));
  EXPECT_TRUE(WaitForScript("String(document.fullscreenElement === null)", "true"));
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_TRUE(browser_->View()->isVisible());
}

TEST_F(BrowserPageTest, ADeadRendererShowsANoticeAndReloadBringsThePageBack) {
  // Another tab, on another site and so in a renderer of its own.
  Window& w = *rt_->FindWindow("BrowserWindow");
  auto* other = dynamic_cast<WebBrowserControl*>(w.Find(w.Clone("WebBrowser1")));
  ASSERT_NE(other, nullptr);
  std::string otherUrl = Url("/page1.html");
  otherUrl.replace(otherUrl.find("127.0.0.1"), 9, "localhost");
  bool otherLoaded = false;
  QObject::connect(other->View(), &QWebEngineView::loadFinished, [&](bool) { otherLoaded = true; });
  other->Navigate(otherUrl);
  ASSERT_TRUE(WaitUntil([&] { return otherLoaded; }));
  const qint64 otherPid = other->View()->page()->renderProcessPid();

  ASSERT_TRUE(Load(Url("/status.html")));
  const qint64 pid = browser_->View()->page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  ASSERT_NE(pid, otherPid);
  // SIGKILL ends only this page's renderer; the other tab's pid must be unchanged after the
  // reload.
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
  QWidget* notice = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    notice = browser_->Widget()->findChild<QWidget*>(QStringLiteral("WebBrowser1.view.crashNotice"));
    return notice != nullptr && notice->isVisible();
  }));
  // While the notice shows, the view itself is hidden.
  EXPECT_FALSE(browser_->View()->isVisible());
  auto* label = notice->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("此页面已崩溃"));

  const int before = loads_;
  QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("reload")), Qt::LeftButton);
  // The reload is a new load, counted by loads_, and runs in a new renderer process.
  EXPECT_TRUE(WaitUntil([&] { return loads_ > before; }));
  EXPECT_FALSE(notice->isVisible());
  EXPECT_TRUE(browser_->View()->isVisible());
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("状态页")));
  EXPECT_NE(browser_->View()->page()->renderProcessPid(), pid);
  EXPECT_EQ(other->View()->page()->renderProcessPid(), otherPid);
  // The other tab must still be shown within its own control.
  EXPECT_TRUE(other->View()->isVisibleTo(other->Widget()));
}

TEST_F(BrowserPageTest, AnUntrustedCertificateIsWarnedOfAndContinuingHoldsForTheHost) {
  SelfSignedSite site;
  if (!site.Ready()) GTEST_SKIP() << "no certificate for the https site (openssl missing)";
  // warned is null until a visible certificate box exists, so it serves both as the wait condition
  // and to fetch the box.
  const auto warned = [&] { return OpenBox("vel.certificateWarning"); };

  browser_->Navigate(site.Url());
  ASSERT_TRUE(WaitUntil(warned));
  QMessageBox* box = warned();
  EXPECT_TRUE(box->text().contains(QStringLiteral("证书的颁发者不受信任"))) << box->text().toStdString();
  // 返回 is the default button, so Enter leaves without visiting the site.
  EXPECT_EQ(box->defaultButton(), ButtonOf(box, QStringLiteral("返回")));
  int before = loads_;
  ButtonOf(box, QStringLiteral("返回"))->click();
  // Going back also finishes a load, but not of the site's page, as the title check shows.
  ASSERT_TRUE(WaitUntil([&] { return loads_ > before; }));
  EXPECT_NE(Run("document.title").toString(), QStringLiteral("安全页"));

  browser_->Navigate(site.Url());
  ASSERT_TRUE(WaitUntil(warned));
  // Continuing loads the site, whose page SelfSignedSite titles 安全页.
  ButtonOf(warned(), QStringLiteral("继续访问（不安全）"))->click();
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("安全页")));

  // Until vel ends, the host's pages open without asking again.
  StartRuntime("");
  ASSERT_TRUE(Load(site.Url()));
  EXPECT_EQ(warned(), nullptr);
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("安全页")));
}

TEST_F(BrowserPageTest, PermissionsAreAskedNamingTheSiteAndAnAnswerIsRememberedInTheProfile) {
  const QString ask = QStringLiteral(
      "Notification.requestPermission().then(function (p) { document.title = p; }); 0");
  const auto asked = [] { return OpenBox("vel.permissionQuestion"); };
  const std::string answers = (WebProfileFolder() + "/permissions.txt").toStdString();
  // The answers file is removed first so nothing remembered by an earlier run answers the
  // question.
  QFile::remove(QString::fromStdString(answers));

  ASSERT_TRUE(Load(Url("/status.html")));
  Run(ask);
  ASSERT_TRUE(WaitUntil(asked));
  EXPECT_TRUE(asked()->text().contains(QStringLiteral("网站 127.0.0.1 请求显示通知")))
      << asked()->text().toStdString();
  ButtonOf(asked(), QStringLiteral("允许"))->click();
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("granted")));
  const std::string origin = Url("");
  // The file holds one tab-separated line per remembered answer, starting with the origin; after
  // one allow it holds exactly one.
  EXPECT_EQ(ReadAll(QString::fromStdString(answers)), origin + "\t0\t1\n");

  // A question closed without an answer denies, and nothing is remembered.
  std::string other = Url("/status.html");
  other.replace(other.find("127.0.0.1"), 9, "localhost");
  ASSERT_TRUE(Load(other));
  Run(ask);
  ASSERT_TRUE(WaitUntil(asked));
  // reject() closes the box without pressing any of its buttons.
  asked()->reject();
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("denied")));
  EXPECT_EQ(ReadAll(QString::fromStdString(answers)), origin + "\t0\t1\n");

  // A new start takes the remembered answer without asking.
  StartRuntime("");
  ASSERT_TRUE(Load(Url("/status.html")));
  Run(ask);
  EXPECT_TRUE(WaitForScript("document.title", QStringLiteral("granted")));
  EXPECT_EQ(asked(), nullptr);
}

}  // namespace
}  // namespace vel::qt::testing
