// MainWindow's keys and mouse on the real window: tabs, the address box, the
// current page, find and zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "runtime/qt/widgets/web_profile.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/faulty_http_server.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

// Each test builds its own MainWindowHarness, and the fixture adds two lookups that the keyboard
// tests share.
class MainWindowKeysTest : public WebTest {
 protected:
  // Searches the whole top-level window, reached through the tab bar, for a QLabel with this
  // object name; it gives null when there is none, and callers assert against that.
  static QLabel* Label(MainWindowHarness& h, const char* name) {
    return h.Bar()->window()->findChild<QLabel*>(QString::fromUtf8(name));
  }
  // Gives the current tab's view the keyboard focus and activates its window, so PressKey lands on
  // the page. Tests call it again after steps such as Ctrl+T that leave the focus in the address
  // box.
  static void FocusPage(MainWindowHarness& h) {
    h.View(h.P().CurrentBrowser)->setFocus();
    h.View(h.P().CurrentBrowser)->activateWindow();
  }
};

TEST_F(MainWindowKeysTest, TabKeysOpenSelectAndCloseTabs) {
  MainWindowHarness h;
  FocusPage(h);
  h.PressKey(Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(h.Strip().Count(), 2);
  EXPECT_EQ(h.Strip().Current(), 1);
  EXPECT_TRUE(h.TabsPaired());
  EXPECT_TRUE(h.WaitForLocation(h.BrowserOfTab(1), "about:blank"));
  EXPECT_TRUE(h.AddressBox()->hasFocus());

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int selected;
  };
  // With two tabs the selection wraps. From tab 1, Ctrl+Tab goes to 0 and then back to 1, and
  // Ctrl+Shift+Tab (which Qt reports as Backtab) goes to 0. Ctrl+2 picks index 1, Ctrl+1 picks
  // index 0, and Ctrl+9 picks the last tab, which here is index 1.
  const Case cases[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_2, Qt::ControlModifier, 1},
      {Qt::Key_1, Qt::ControlModifier, 0},
      {Qt::Key_9, Qt::ControlModifier, 1},
  };
  for (const Case& c : cases) {
    // A failure names the key by its numeric Qt::Key value, together with the index expected.
    SCOPED_TRACE(std::to_string(c.key) + " to " + std::to_string(c.selected));
    h.PressKey(c.key, c.modifiers);
    EXPECT_EQ(h.Strip().Current(), c.selected);
    EXPECT_TRUE(h.TabsPaired());
  }
  // Tab 0 holds the start page, so once it is shown the address box must give that tab's address
  // and not the blank tab's.
  h.PressKey(Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(h.AddressText(), Url("/")) << "the tab shown gives its address";

  // Taken before Ctrl+W, so the closed tab's browser can be checked as gone from the window
  // afterwards.
  const ControlRef closed = h.P().CurrentBrowser;
  h.PressKey(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(h.Strip().Count(), 1);
  EXPECT_EQ(h.W().Find(closed), nullptr);
  EXPECT_TRUE(h.TabsPaired());
  // Ctrl+F4 closes a tab too. With one tab left the count stays 1, because a new tab on
  // about:blank takes its place.
  h.PressKey(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(h.Strip().Count(), 1) << "the last tab closed leaves a blank one";
  EXPECT_TRUE(h.WaitForLocation(h.BrowserOfTab(0), "about:blank"));
}

TEST_F(MainWindowKeysTest, AddressKeysSelectTheAddressText) {
  MainWindowHarness h;
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Case& c : {Case{Qt::Key_L, Qt::ControlModifier}, Case{Qt::Key_F6, Qt::NoModifier},
                        Case{Qt::Key_D, Qt::AltModifier}}) {
    SCOPED_TRACE(c.key);
    FocusPage(h);
    // Cleared first, so the selection checked below comes from the key and not from the previous
    // case.
    h.AddressBox()->deselect();
    h.PressKey(c.key, c.modifiers);
    EXPECT_TRUE(h.AddressBox()->hasFocus());
    EXPECT_EQ(h.AddressBox()->selectedText().toStdString(), Url("/"));
  }
}

TEST_F(MainWindowKeysTest, PageKeysReloadGoBackAndForward) {
  MainWindowHarness h;
  const ControlRef browser = h.P().CurrentBrowser;
  // The DocumentComplete count starts at 1 for the start page. F5, Ctrl+R and Ctrl+F5 each add one
  // load, giving 2, 3 and 4.
  ASSERT_TRUE(h.WaitForLoads(browser, 1));
  FocusPage(h);
  h.PressKey(Qt::Key_F5);
  EXPECT_TRUE(h.WaitForLoads(browser, 2));
  h.PressKey(Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(h.WaitForLoads(browser, 3));
  h.PressKey(Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(h.WaitForLoads(browser, 4));

  h.Browser(browser).Navigate(Url("/page1.html"));
  // The title shows that page1 has loaded, so the history holds two entries and Alt+Left has
  // somewhere to go back to.
  ASSERT_TRUE(h.WaitForTitle(browser, "第一页"));
  FocusPage(h);
  h.PressKey(Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(h.WaitForLocation(browser, Url("/")));
  h.PressKey(Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(h.WaitForLocation(browser, Url("/page1.html")));
}

TEST_F(MainWindowKeysTest, EscStopsALoadingPageAndStillReachesIt) {
  // The stall page makes a request to this server on the port given in its query string. The wait
  // below shows the request has arrived, and the page's load has not completed while it is
  // outstanding.
  FaultyHttpServer neverAnswers({"", true});
  const std::string stalling = Url("/stall.html?port=" + std::to_string(neverAnswers.Port()));
  MainWindowHarness h;
  h.ClickGo(stalling);
  const ControlRef page = h.P().CurrentBrowser;
  ASSERT_TRUE(WaitUntil([&] { return neverAnswers.RequestedPaths().size() == 1; }));
  // A keydown handler retitles the page on Escape, so the title shows whether the page itself
  // received the key.
  h.RunScript(page,
              "document.addEventListener('keydown', function (e) {"
              " if (e.key === 'Escape') document.title = 'Esc'; }); 0");
  // No load has completed yet, so any completion seen later is caused by the Esc.
  ASSERT_EQ(h.Events().Count(BrowserEvent::DocumentComplete, page), 0);
  // Waits for painted frames so that the Esc below is not lost.
  ASSERT_TRUE(h.WaitForFrames(page));

  FocusPage(h);
  // One Esc must do two things: stop the load, which then reports exactly one DocumentComplete,
  // and still reach the page's own handler.
  h.PressKey(Qt::Key_Escape);
  EXPECT_TRUE(h.WaitForLoads(page, 1)) << "Esc stopped the loading";
  EXPECT_TRUE(h.WaitForTitle(page, "Esc")) << "the page got its Esc";
}

TEST_F(MainWindowKeysTest, AMiddleClickOnALinkOpensItInANewTab) {
  MainWindowHarness h({Url("/page1.html")});
  const ControlRef first = h.P().CurrentBrowser;
  ASSERT_TRUE(h.WaitForTitle(first, "第一页"));
  // A middle click on the link with id next must open page2 in a new second tab, while the first
  // tab stays on page1.
  ASSERT_TRUE(h.MiddleClickElement(first, "next"));
  ASSERT_TRUE(WaitUntil([&] { return h.Strip().Count() == 2; }));
  EXPECT_TRUE(h.WaitForLocation(h.BrowserOfTab(1), Url("/page2.html")));
  EXPECT_EQ(h.Browser(first).Location(), Url("/page1.html"));
  EXPECT_TRUE(h.TabsPaired());
}

TEST_F(MainWindowKeysTest, CtrlFFindsAndCountsMatches) {
  MainWindowHarness h;
  // The page holds four matches for abc: one in abc, one in xabc and two in abcabc. GoAndWait puts
  // the page in a second tab.
  const ControlRef page =
      h.GoAndWait("data:text/html;charset=utf-8,<p>abc</p><p>xabc</p><p>abcabc</p>");
  ASSERT_FALSE(page.IsNone());
  FocusPage(h);
  h.PressKey(Qt::Key_F, Qt::ControlModifier);
  // The find box is found by the browser control's name plus .find, anywhere in the top-level
  // window.
  auto* box = h.Bar()->window()->findChild<QLineEdit*>(
      QString::fromStdString(h.W().Find(page)->Name() + ".find"));
  ASSERT_NE(box, nullptr);
  // Visibility is taken relative to the top-level window, so the check follows the find bar's own
  // shown or hidden state.
  const auto isVisibleTo = [&] { return box->isVisibleTo(h.Bar()->window()); };
  EXPECT_TRUE(isVisibleTo());
  EXPECT_TRUE(box->hasFocus());

  // The count label sits under the same parent as the box, is named with .findCount, and reads
  // current/total.
  QLabel* count = box->parentWidget()->findChild<QLabel*>(
      QString::fromStdString(h.W().Find(page)->Name() + ".findCount"));
  QTest::keyClicks(box, QStringLiteral("abc"));
  // Typing abc selects the first of four matches (1/4). Enter moves to the next match (2/4) and
  // Shift+Enter moves back (1/4). The waits allow for the engine answering later.
  EXPECT_TRUE(WaitUntil([&] { return count->text() == QStringLiteral("1/4"); }))
      << count->text().toStdString();
  h.PressKey(Qt::Key_Return);
  EXPECT_TRUE(WaitUntil([&] { return count->text() == QStringLiteral("2/4"); }))
      << count->text().toStdString();
  h.PressKey(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(WaitUntil([&] { return count->text() == QStringLiteral("1/4"); }))
      << count->text().toStdString();
  // Still two tabs: the Enter went to the find bar and not to the address box, where it would have
  // opened a third tab.
  EXPECT_EQ(h.Strip().Count(), 2) << "Enter in the find bar is not a go";

  h.PressKey(Qt::Key_Escape);
  EXPECT_FALSE(isVisibleTo());
}

TEST_F(MainWindowKeysTest, ZoomKeysAndCtrlWheelZoomPerSiteShownInTheStatusBar) {
  MainWindowHarness h;
  const ControlRef first = h.P().CurrentBrowser;
  ASSERT_TRUE(h.WaitForLoads(first, 1));
  // The zoom label stays hidden while the page is at 100%.
  QLabel* level = Label(h, "状态条.zoom");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->isVisible());

  struct Case {
    Qt::Key key;
    int percent;
  };
  // The levels step through 90, 100, 110 and 125. From 100, Ctrl+= gives 110 and then 125, Ctrl+-
  // goes back to 110, Ctrl+0 resets to 100, and Ctrl+- then gives 90. The label is shown only away
  // from 100%.
  for (const Case& c : {Case{Qt::Key_Equal, 110}, Case{Qt::Key_Equal, 125},
                        Case{Qt::Key_Minus, 110}, Case{Qt::Key_0, 100}, Case{Qt::Key_Minus, 90}}) {
    SCOPED_TRACE(c.percent);
    FocusPage(h);
    h.PressKey(c.key, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.View(first)->zoomFactor(), c.percent / 100.0);
    EXPECT_EQ(level->isVisible(), c.percent != 100);
    if (c.percent != 100) {
      EXPECT_EQ(level->text(), QStringLiteral("缩放：%1%").arg(c.percent));
    }
  }

  // The view's focus proxy is the widget that takes the page's input, so the wheel event is sent
  // straight to it.
  QWidget* surface = h.View(first)->focusProxy();
  ASSERT_NE(surface, nullptr);
  const QPointF at(surface->width() / 2.0, surface->height() / 2.0);
  // One notch up (angle delta 120) at the middle of the view, with Ctrl held and no pixel delta.
  // From 90% it steps to 100% and hides the label; a second notch gives 110%.
  QWheelEvent up(at, surface->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(surface, &up);
  EXPECT_DOUBLE_EQ(h.View(first)->zoomFactor(), 1.0);
  EXPECT_FALSE(level->isVisible());
  QApplication::sendEvent(surface, &up);
  EXPECT_DOUBLE_EQ(h.View(first)->zoomFactor(), 1.1);

  // Another page of the same site opens at the site's level; another site at 100%.
  const ControlRef second = h.GoAndWait(Url("/page2.html"));
  // page2 opens in a new tab on the same host and takes the stored 110% once it has loaded, hence
  // the wait.
  EXPECT_TRUE(WaitUntil([&] { return h.View(second)->zoomFactor() == 1.1; }));
  EXPECT_EQ(level->text(), QStringLiteral("缩放：110%"));
  EXPECT_TRUE(level->isVisible());
  // about:blank has no such site level, so it opens at 100%. Being the current tab, it hides the
  // label.
  const ControlRef blank = h.GoAndWait("about:blank");
  EXPECT_DOUBLE_EQ(h.View(blank)->zoomFactor(), 1.0);
  EXPECT_FALSE(level->isVisible());
  // Ctrl+1 returns to the first tab, which is at 110%; the label follows whichever tab is shown.
  h.PressKey(Qt::Key_1, Qt::ControlModifier);
  EXPECT_TRUE(level->isVisible()) << "the shown tab's level";
  FocusPage(h);
  // Ctrl+0 on the first page puts its site back to 100%.
  h.PressKey(Qt::Key_0, Qt::ControlModifier);
}

TEST_F(MainWindowKeysTest, ASitesZoomLevelIsKeptInTheProfileFolder) {
  MainWindowHarness h;
  ASSERT_TRUE(h.WaitForLoads(h.P().CurrentBrowser, 1));
  // Site levels are written to zoom.txt in the web profile folder, as host, a tab, the percent and
  // a newline.
  const QString levels = WebProfileFolder() + "/zoom.txt";
  const auto kept = [&] {
    QFile file(levels);
    // A file that cannot be opened reads as none, which keeps it distinct from an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("none");
  };
  FocusPage(h);
  h.PressKey(Qt::Key_Equal, Qt::ControlModifier);
  h.PressKey(Qt::Key_Equal, Qt::ControlModifier);
  // Two presses of Ctrl+= take the start page's host from 100% to 125%, and the level is written
  // at once.
  EXPECT_EQ(kept(), "127.0.0.1\t125\n");
  h.PressKey(Qt::Key_0, Qt::ControlModifier);
  // Ctrl+0 leaves the file empty rather than removing it, since a missing file would read as none.
  EXPECT_EQ(kept(), "");
}

}  // namespace
}  // namespace vel::qt::testing
