// MainWindow's tabs under the engine's process model: the tabs of one site
// share one renderer process, and still load, navigate, close and open
// pop-ups as tabs of their own; pages of many sites share a few renderers;
// a renderer that dies takes only the pages it held.
#include <gtest/gtest.h>
#include <signal.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <memory>
#include <set>
#include <vector>

#include "runtime/qt/widgets/engine_switches.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

// A one-page site on a loopback address of its own (127.0.0.2 and on): every
// request gets a page whose title is the site's address.
class LoopbackSite {
 public:
  explicit LoopbackSite(const QString& address) : title_(address.toUtf8()) {
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { Serve(); });
    server_.listen(QHostAddress(address));
  }
  bool Ready() const { return server_.isListening(); }
  std::string Url() const {
    return "http://" + title_.toStdString() + ":" + std::to_string(server_.serverPort()) + "/";
  }
  std::string Title() const { return title_.toStdString(); }

 private:
  void Serve() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (!socket->readAll().contains("\r\n\r\n")) return;
        const QByteArray body = "<html><head><title>" + title_ + "</title></head></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QByteArray title_;
  QTcpServer server_;
};

class SharedRendererTest : public WebTest {
 protected:
  static qint64 Renderer(MainWindowHarness& h, ControlRef browser) {
    return h.View(browser)->page()->renderProcessPid();
  }

  // The notice shown in place of a page whose renderer died.
  static bool ShowsCrashNotice(MainWindowHarness& h, ControlRef browser) {
    QWebEngineView* view = h.View(browser);
    auto* notice = view->parentWidget()->findChild<QWidget*>(view->objectName() +
                                                              QStringLiteral(".crashNotice"));
    return notice != nullptr && notice->isVisibleTo(view->parentWidget());
  }

  static std::string OnLocalhost(std::string url) {
    return url.replace(url.find("127.0.0.1"), 9, "localhost");
  }
};

TEST_F(SharedRendererTest, TabsOfOneSiteShareARendererAndBehaveAsTabsOfTheirOwn) {
  MainWindowHarness h;
  const ControlRef home = h.BrowserOfTab(0);
  ASSERT_TRUE(h.WaitForTitle(home, "测试首页"));
  const ControlRef first = h.GoAndWait(Url("/page1.html"));
  const ControlRef opener = h.GoAndWait(Url("/new_window.html"));
  const ControlRef other = h.GoAndWait(OnLocalhost(Url("/status.html")));
  ASSERT_TRUE(h.WaitForTitle(other, "状态页"));
  const qint64 shared = Renderer(h, home);
  ASSERT_GT(shared, 0);
  EXPECT_EQ(Renderer(h, first), shared);
  EXPECT_EQ(Renderer(h, opener), shared);

  // A pop-up opens in a tab of its own.
  h.ClickTab(2);
  ASSERT_TRUE(h.ClickElement(opener, "blank"));
  ASSERT_TRUE(WaitUntil([&] { return h.Strip().Count() == 5; }));
  const ControlRef popup = h.BrowserOfTab(4);
  EXPECT_TRUE(h.WaitForTitle(popup, "目标页"));

  // Navigating one tab leaves the others where they are.
  h.ClickTab(1);
  ASSERT_TRUE(h.ClickElement(first, "next"));
  EXPECT_TRUE(h.WaitForLocation(first, Url("/page2.html")));
  EXPECT_EQ(h.Browser(opener).Location(), Url("/new_window.html"));
  EXPECT_EQ(h.Browser(home).Location(), Url("/"));

  // Closing a tab leaves the pages of the others running.
  h.ClickCloseButton(1);
  ASSERT_TRUE(WaitUntil([&] { return h.Strip().Count() == 4; }));
  EXPECT_EQ(h.RunScript(home, "document.title").toString(), QStringLiteral("测试首页"));
  EXPECT_EQ(h.RunScript(popup, "document.title").toString(), QStringLiteral("目标页"));
  EXPECT_TRUE(h.TabsPaired());

  // The shared renderer dies: the pages it held show the notice, pages in
  // other renderers go on.
  const std::vector<ControlRef> tabs = {home, opener, other, popup};
  std::vector<qint64> renderers;
  for (const ControlRef browser : tabs) renderers.push_back(Renderer(h, browser));
  ASSERT_EQ(::kill(static_cast<pid_t>(shared), SIGKILL), 0);
  for (std::size_t n = 0; n < tabs.size(); ++n) {
    if (renderers[n] != shared) continue;
    EXPECT_TRUE(WaitUntil([&] { return ShowsCrashNotice(h, tabs[n]); })) << "tab " << n;
  }
  int survivors = 0;
  for (std::size_t n = 0; n < tabs.size(); ++n) {
    if (renderers[n] == shared) continue;
    ++survivors;
    EXPECT_FALSE(ShowsCrashNotice(h, tabs[n])) << "tab " << n;
    EXPECT_EQ(Renderer(h, tabs[n]), renderers[n]) << "tab " << n;
    EXPECT_FALSE(h.RunScript(tabs[n], "document.title").toString().isEmpty()) << "tab " << n;
  }
  EXPECT_GT(survivors, 0) << "some page of the test lives in another renderer";
}

TEST_F(SharedRendererTest, PagesOfManySitesShareAFewRenderers) {
  std::vector<std::unique_ptr<LoopbackSite>> sites;
  for (int n = 2; n < 2 + kRendererProcessLimit + 3; ++n) {
    sites.push_back(std::make_unique<LoopbackSite>(QStringLiteral("127.0.0.%1").arg(n)));
    ASSERT_TRUE(sites.back()->Ready()) << sites.back()->Url();
  }
  MainWindowHarness h;
  std::set<qint64> renderers = {Renderer(h, h.BrowserOfTab(0))};
  for (const auto& site : sites) {
    const ControlRef browser = h.GoAndWait(site->Url());
    ASSERT_TRUE(h.WaitForTitle(browser, site->Title())) << site->Url();
    renderers.insert(Renderer(h, browser));
  }
  EXPECT_LE(static_cast<int>(renderers.size()), kRendererProcessLimit);
}

}  // namespace
}  // namespace vel::qt::testing
