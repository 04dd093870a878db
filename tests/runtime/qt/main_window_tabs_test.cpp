// MainWindow's tabs with real WebEngine pages: every go opens a tab, closing
// follows the current tab, and captions follow the pages' titles.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/runtime/qt/scoped_env.h"
#include "tests/runtime/qt/web_test_fixture.h"
#include "tests/support/event_wait.h"

namespace vel::qt::testing {
namespace {
using vel::testing::WaitUntil;

// Each test builds its own MainWindowHarness on the site that WebTest serves.
class MainWindowTabsTest : public WebTest {};

// The middle of the view as it is drawn now is the green of ticking.html.
bool ShowsTheGreenPage(QWebEngineView& view) {
  // grab captures the view as it is drawn now; a null image counts as not green.
  const QImage drawn = view.grab().toImage();
  if (drawn.isNull()) return false;
  const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
  // The bounds are loose, so any strong green with little red and blue passes.
  return middle.green() > 120 && middle.red() < 60 && middle.blue() < 60;
}

TEST_F(MainWindowTabsTest, StartUpOpensTheSitesHomePageInTheOnlyTab) {
  MainWindowHarness h;
  ASSERT_EQ(h.P().BrowserList.size(), 1u);
  const ControlRef first = h.BrowserOfTab(0);
  EXPECT_TRUE(h.WaitForTitle(first, "测试首页"));
  EXPECT_EQ(h.Strip().Count(), 1);
  EXPECT_EQ(h.Strip().Caption(0), "测试首页");
  EXPECT_EQ(h.AddressText(), Url("/"));
  EXPECT_TRUE(h.TabsPaired());
  EXPECT_EQ(h.W().Title(), kMainWindowTitle);

  // The strip designed 111 pixels outside the window shows its tab at the
  // window's edge, and the tool panel lies over the page.
  QWidget* client = h.Bar()->parentWidget()->parentWidget();
  // Tab 0's left edge maps to x 0 of the client area.
  EXPECT_EQ(h.Bar()->mapTo(client, h.Bar()->tabRect(0).topLeft()).x(), 0);
  QWidget* panelButton = client->findChild<QWidget*>(QStringLiteral("按钮2"));
  const QPoint onButton = panelButton->mapTo(client, panelButton->rect().center());
  // childAt at the button's middle gives the button itself, so the panel is stacked above the page
  // view at that point.
  EXPECT_EQ(client->childAt(onButton), panelButton);

  // Start-up leaves wg.ini in the program directory with exactly the content the test site serves.
  QFile copy(QString::fromStdString(h.ProgramDirectory() + "/wg.ini"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll().toStdString(), Site().ServerFile());
  EXPECT_EQ(h.W().Any("按钮2").Text(), "农场助手");
  EXPECT_EQ(h.DialogJournal(), "") << "an up-to-date start shows no message box";
}

// Only the first argument is opened; the second argument gives no tab.
TEST_F(MainWindowTabsTest, TheFirstArgumentIsTheFirstPage) {
  MainWindowHarness h({Url("/page1.html"), Url("/page2.html")});
  ASSERT_EQ(h.Strip().Count(), 1);
  EXPECT_TRUE(h.WaitForTitle(h.BrowserOfTab(0), "第一页"));
  EXPECT_EQ(h.Browser(h.BrowserOfTab(0)).Location(), Url("/page1.html"));
}

TEST_F(MainWindowTabsTest, EnterOpensTheTrimmedAddressInANewTabAndBlanksOpenNothing) {
  MainWindowHarness h;
  // Spaces around the address are trimmed before the go, which adds tab 1 on about:blank.
  h.EnterAddress("  about:blank  ");
  ASSERT_EQ(h.Strip().Count(), 2);
  const ControlRef blank = h.BrowserOfTab(1);
  EXPECT_TRUE(h.WaitForLocation(blank, "about:blank"));
  EXPECT_TRUE(h.WaitForLoads(blank, 1));
  EXPECT_EQ(h.AddressText(), "about:blank");
  EXPECT_TRUE(h.TabsPaired());

  // Blank input, whether spaces or empty and whether through Enter or 跳转, opens no tab and leaves
  // tab 1 current.
  h.EnterAddress("     ");
  h.EnterAddress("");
  h.ClickGo("   ");
  EXPECT_EQ(h.Strip().Count(), 2);
  EXPECT_EQ(h.P().BrowserList.size(), 2u);
  EXPECT_EQ(h.P().CurrentBrowser, blank);
}

TEST_F(MainWindowTabsTest, EachGoAddsATabThatBecomesTheOnlyOneShown) {
  MainWindowHarness h;
  const std::string pages[] = {"/page1.html", "/page2.html", "/title20.html"};
  const std::string titles[] = {"第一页", "第二页", "ABCDEFGHIJKLMNOP"};
  // Each go adds one tab. After go n, counting from 0, there are n + 2 tabs and index n + 1 is
  // current, with the start page as tab 0.
  for (int n = 0; n < 3; ++n) {
    const ControlRef browser = h.GoAndWait(Url(pages[n]));
    ASSERT_FALSE(browser.IsNone()) << pages[n];
    EXPECT_EQ(h.Strip().Count(), n + 2);
    EXPECT_EQ(h.Strip().Current(), n + 1);
    EXPECT_EQ(h.P().CurrentBrowser, browser);
    EXPECT_TRUE(h.TabsPaired()) << "after the go to " << pages[n];
  }
  for (int n = 0; n < 3; ++n) {
    // Captions settle after the loads. title20's 20-letter title shows as its first 16 letters.
    EXPECT_TRUE(h.WaitForCaption(n + 1, titles[n]));
  }
  EXPECT_EQ(h.AddressText(), Url("/title20.html"));
}

// "打开目录" is a go like any other: the folder's listing opens in a new tab
// in front, and stays there once it has loaded.
TEST_F(MainWindowTabsTest, AFolderLabelOpensTheFolderInANewTabInFront) {
  // A temporary folder holding 外挂/Q3 is handed to the program through VEL_DRIVE_D. It is set
  // before the harness so that start-up sees it, and it is destroyed after the harness, in reverse
  // order of declaration.
  QTemporaryDir drive;
  ASSERT_TRUE(QDir(drive.path()).mkpath(QStringLiteral("外挂/Q3")));
  ScopedEnv driveD("VEL_DRIVE_D", drive.path().toStdString());
  MainWindowHarness h;
  // The 标签3 label opens the folder's listing as a go, in a new tab 1 in front.
  h.ClickControl("标签3");
  ASSERT_EQ(h.Strip().Count(), 2);
  const ControlRef folder = h.BrowserOfTab(1);
  ASSERT_TRUE(h.WaitForLoads(folder, 1));
  EXPECT_EQ(h.Strip().Current(), 1);
  EXPECT_EQ(h.Bar()->currentIndex(), 1);
  EXPECT_EQ(h.P().CurrentBrowser, folder);
  EXPECT_TRUE(h.TabsPaired());
  EXPECT_TRUE(h.View(folder)->isVisible());
  // The listing's location must name the Q3 folder.
  EXPECT_NE(h.Browser(folder).Location().find("Q3"), std::string::npos)
      << h.Browser(folder).Location();
}

// Three tabs: the start page, page1 and page2. Tab 1 is then made current.
TEST_F(MainWindowTabsTest, OnlyTheCurrentTabClosesAndTheLastRemainingOneIsSelected) {
  MainWindowHarness h;
  h.GoAndWait(Url("/page1.html"));
  h.GoAndWait(Url("/page2.html"));
  const std::vector<ControlRef> browsers = h.P().BrowserList;
  ASSERT_EQ(browsers.size(), 3u);

  h.ClickTab(1);
  ASSERT_EQ(h.P().CurrentTab, 1);
  EXPECT_TRUE(h.TabsPaired());

  // Requests for tabs that are not current change nothing.
  h.MiddleClickTab(0);
  h.ClickCloseButton(2);
  EXPECT_EQ(h.P().BrowserList, browsers);
  EXPECT_EQ(h.Strip().Count(), 3);
  EXPECT_EQ(h.P().CurrentTab, 1);

  // Closing the current tab 1 removes its browser. page2 slides into index 1 and becomes current.
  h.ClickCloseButton(1);
  EXPECT_EQ(h.P().BrowserList, (std::vector<ControlRef>{browsers[0], browsers[2]}));
  EXPECT_EQ(h.Strip().Count(), 2);
  EXPECT_EQ(h.Strip().Current(), 1);
  EXPECT_EQ(h.P().CurrentBrowser, browsers[2]);
  EXPECT_EQ(h.Strip().Caption(1), "第二页");
  EXPECT_EQ(h.W().Find(browsers[1]), nullptr);
  EXPECT_TRUE(h.TabsPaired());

  // A middle click on the now current tab 1 closes it too, leaving only the start page.
  h.MiddleClickTab(1);
  EXPECT_EQ(h.P().BrowserList, (std::vector<ControlRef>{browsers[0]}));
  EXPECT_EQ(h.Strip().Caption(0), "测试首页");
  EXPECT_TRUE(h.TabsPaired());
}

TEST_F(MainWindowTabsTest, ClosingTheOnlyTabLeavesOneTabOnAboutBlank) {
  MainWindowHarness h;
  const ControlRef home = h.BrowserOfTab(0);
  // Closing the only tab replaces it with a new browser. Its caption reads load.. until
  // about:blank has loaded, and then reads about:blank.
  h.ClickCloseButton(0);
  ASSERT_EQ(h.Strip().Count(), 1);
  ASSERT_EQ(h.P().BrowserList.size(), 1u);
  const ControlRef blank = h.BrowserOfTab(0);
  EXPECT_NE(blank, home);
  EXPECT_EQ(h.W().Find(home), nullptr);
  EXPECT_EQ(h.Strip().Caption(0), "load..");
  EXPECT_TRUE(h.WaitForLocation(blank, "about:blank"));
  EXPECT_TRUE(h.WaitForLoads(blank, 1));
  EXPECT_TRUE(h.TabsPaired());
  EXPECT_TRUE(h.WaitForCaption(0, "about:blank")) << "caption: " << h.Strip().Caption(0);
}

TEST_F(MainWindowTabsTest, CaptionsAreTheTitlesFirst16GbkBytesAndHintsTheWholeTitle) {
  MainWindowHarness h;
  struct TitleCase {
    std::string page;
    std::string title;
    std::string caption;
  };
  // Captions keep the title's first 16 GBK bytes, so 20 ASCII letters keep 16. In title_cut, a is
  // 1 byte and each Chinese character is 2, so a plus seven characters make 15 bytes and the next
  // character would end at byte 17. 第一页 is 6 bytes and stays whole. Hints and the tab bar's
  // tooltip hold the whole title.
  const TitleCase cases[] = {
      {"/title20.html", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
      // The 16th byte falls inside the last character: 15 bytes remain.
      {"/title_cut.html", "a农场牧场等级好友", "a农场牧场等级好"},
      {"/page1.html", "第一页", "第一页"},
  };
  for (const TitleCase& c : cases) {
    const ControlRef browser = h.GoAndWait(Url(c.page));
    ASSERT_TRUE(h.WaitForTitle(browser, c.title)) << c.page;
    EXPECT_EQ(h.Strip().Caption(h.P().CurrentTab), c.caption) << c.page;
    EXPECT_EQ(h.Strip().Hint(h.P().CurrentTab), c.title) << c.page;
    EXPECT_EQ(h.Bar()->tabToolTip(h.P().CurrentTab).toStdString(), c.title) << c.page;
  }
}

// A tab in the background keeps its page running at its size, and shows the
// page again once it is brought back to the front.
TEST_F(MainWindowTabsTest, ABackgroundTabKeepsRunningAndShowsItsPageWhenBroughtBack) {
  MainWindowHarness h;
  // ticking.html draws green and counts its timer's runs in the page variable ticks.
  const ControlRef ticking = h.GoAndWait(Url("/ticking.html"));
  ASSERT_FALSE(ticking.IsNone());
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheGreenPage(*h.View(ticking)); }));
  // A script expression that gives the page's inner size, compared before and after the tab goes
  // to the back.
  const std::string size = "innerWidth + 'x' + innerHeight";
  const QVariant frontSize = h.RunScript(ticking, size);

  // The go puts page1 in front, which hides ticking at tab 1.
  h.GoAndWait(Url("/page1.html"));
  ASSERT_FALSE(h.View(ticking)->isVisible());
  const int before = h.RunScript(ticking, "ticks").toInt();
  // While the page is hidden, its ticks must still rise by at least three.
  EXPECT_TRUE(WaitUntil([&] { return h.RunScript(ticking, "ticks").toInt() >= before + 3; }))
      << "the background page's timer stopped at " << before;
  EXPECT_EQ(h.RunScript(ticking, size), frontSize);

  // Tab 1 is ticking, the first tab opened by a go.
  h.ClickTab(1);
  ASSERT_EQ(h.P().CurrentBrowser, ticking);
  // Once it is back in front, the view must draw the green page again.
  EXPECT_TRUE(WaitUntil([&] { return ShowsTheGreenPage(*h.View(ticking)); }));
  EXPECT_EQ(h.RunScript(ticking, size), frontSize);
}

}  // namespace
}  // namespace vel::qt::testing
