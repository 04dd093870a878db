// The friend directory on the fake runtime: refresh, fill, the menu and the
// links built from the selected row.
#include <gtest/gtest.h>

#include "browser/program.h"
#include "friends/desktop_link.h"
#include "tests/browser/main_window_harness.h"

namespace vel {
namespace {

using browsertest::MainWindowTest;

// The tests expect a refresh to request this address.
constexpr const char* kDirectoryUrl = "http://127.0.0.1:18829/999/user.txt";
// Where a refresh stores the downloaded bytes, then opens them as a record table.
constexpr const char* kTablePath = "C:\\vel/qqzhe.edb";

// One directory row, keyed by the four column names.
FakeRecordTable::Row Player(const std::string& qq, const std::string& farm,
                            const std::string& pasture, const std::string& condition) {
  return {{"QQ号", qq}, {"农场等级", farm}, {"牧场等级", pasture}, {"加我要求", condition}};
}

class FriendDirectoryTest : public MainWindowTest {
 protected:
  void SetUp() override { Start(); }

  FakeReportList& List() { return Main().Fake<FakeReportList>("超级列表框1"); }

  // The site serves `body`; the table that the file holds has `rows`.
  void Serve(const std::string& body, std::vector<FakeRecordTable::Row> rows) {
    runtime.SetHttpBody(kDirectoryUrl, body);
    // The first member is the password the table opens with; changing it makes the open fail.
    runtime.recordTables[kTablePath] = {"6183", std::move(rows)};
  }

  std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < List().RowCount(); ++row) {
      rows.push_back({List().Cell(row, 0), List().Cell(row, 1), List().Cell(row, 2),
                      List().Cell(row, 3)});
    }
    return rows;
  }

  // Clicking 标签13 is what refreshes the directory.
  void Refresh() { Main().Click("标签13"); }
};

TEST_F(FriendDirectoryTest, ListHasTheFourColumnsAndStartsEmpty) {
  const std::vector<ColumnDef>& columns = List().Columns();
  ASSERT_EQ(columns.size(), 4u);
  const std::pair<const char*, int> expected[] = {
      {"QQ号", 85}, {"农场等级", 70}, {"牧场等级", 70}, {"加我要求", 140}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(columns[i].caption, expected[i].first);
    EXPECT_EQ(columns[i].width, expected[i].second);
  }
  EXPECT_EQ(List().RowCount(), 0);
  // The record table is never opened before the first refresh.
  EXPECT_TRUE(runtime.openedTables.empty()) << "nothing is read before the first refresh";
}

TEST_F(FriendDirectoryTest, RefreshStoresTheServedBytesAndShowsRecordsInOrder) {
  const char bytes[] = "SQLite format 3\0\x01\xff binary";
  // sizeof - 1 drops only the terminator; the length-taking constructor keeps the embedded zero.
  const std::string body(bytes, sizeof bytes - 1);
  Serve(body, {Player("10001", "12", "3", "常来偷菜"), Player("20002", "40", "25", ""),
               Player("30003", "7", "1", "互加")});
  Refresh();

  // back() is used because start-up made requests of its own before this one.
  EXPECT_EQ(runtime.httpRequests.back(), kDirectoryUrl);
  ASSERT_TRUE(runtime.ReadFile(kTablePath).has_value());
  EXPECT_EQ(*runtime.ReadFile(kTablePath), body) << "stored byte for byte";
  EXPECT_EQ(runtime.openedTables, std::vector<std::string>{kTablePath});
  const std::vector<std::vector<std::string>> expected = {
      {"10001", "12", "3", "常来偷菜"}, {"20002", "40", "25", ""}, {"30003", "7", "1", "互加"}};
  EXPECT_EQ(Rows(), expected);
}

TEST_F(FriendDirectoryTest, SecondRefreshShowsEachRecordOnceAndTheNewContent) {
  Serve("first", {Player("1", "1", "1", "a"), Player("2", "2", "2", "b")});
  Refresh();
  // A repeated refresh of the same content must not add the rows twice, so the list is emptied
  // before each fill.
  Refresh();
  EXPECT_EQ(Rows().size(), 2u);

  Serve("second", {Player("3", "3", "3", "c")});
  Refresh();
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"3", "3", "3", "c"}}));
  EXPECT_EQ(*runtime.ReadFile(kTablePath), "second");
}

TEST_F(FriendDirectoryTest, DirectoryOfZeroRecordsEmptiesTheList) {
  Serve("full", {Player("1", "1", "1", "a")});
  Refresh();
  Serve("empty", {});
  Refresh();
  EXPECT_EQ(List().RowCount(), 0);
}

TEST_F(FriendDirectoryTest, TableThatDoesNotOpenEmptiesTheListWithoutAMessage) {
  Serve("full", {Player("1", "1", "1", "a")});
  Refresh();
  // The stored table no longer opens with the program's password.
  runtime.recordTables[kTablePath].password = "other";
  Refresh();
  EXPECT_EQ(List().RowCount(), 0);
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

TEST_F(FriendDirectoryTest, FailedDownloadKeepsTheFileAndTheList) {
  Serve("good", {Player("1", "1", "1", "a")});
  Refresh();
  // A default HttpResponse stands for no answer at all.
  const struct {
    const char* what;
    HttpResponse response;
  } failures[] = {
      {"no answer", HttpResponse{}},
      {"not found", HttpResponse{false, 404, "<html>missing</html>"}},
      {"cut short", HttpResponse{false, 200, ""}},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    runtime.httpResponses[kDirectoryUrl] = failure.response;
    Refresh();
    EXPECT_EQ(*runtime.ReadFile(kTablePath), "good");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1", "1", "a"}}));
    // A failed download does not reopen the table; the single open is still the first refresh's.
    EXPECT_EQ(runtime.openedTables.size(), 1u);
  }
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

class FriendMenuTest : public FriendDirectoryTest {
 protected:
  void SetUp() override {
    FriendDirectoryTest::SetUp();
    Serve("t", {Player("10001", "1", "1", "a"), Player("987654321", "2", "2", "b")});
    Refresh();
    // The desktop knows a program for the IM link scheme.
    runtime.linkHandlers = {"tencent"};
  }
  FakeHtmlView& HtmlView() { return Main().Fake<FakeHtmlView>("超文本浏览框1"); }
};

TEST_F(FriendMenuTest, RightClickPopsUpTheMenuWithOrWithoutASelection) {
  Main().RightClick("超级列表框1");
  // The menu pops up both before and after a row is selected.
  List().SelectRow(0);
  Main().RightClick("超级列表框1");
  EXPECT_EQ(Main().PopupMenus(), (std::vector<std::string>{"右键菜单", "右键菜单"}));

  // The right-click menu is the form's second menu and sits outside the menu bar.
  const MenuDef& menu = Main().Form().menus.at(1);
  std::vector<std::string> captions;
  for (const MenuItemDef& item : menu.items) captions.push_back(item.caption);
  EXPECT_EQ(menu.name, "右键菜单");
  EXPECT_FALSE(menu.inMenuBar);
  EXPECT_EQ(captions, (std::vector<std::string>{"加为好友", "-", "马上交流", "-", "QQ空间", "-",
                                                "申请加入"}));
}

// Each link is built from the selected row's number. The IM link goes to the HTML view and adds no
// tab; the other two open a new tab and show the address.
TEST_F(FriendMenuTest, LinksOfTheSelectedRow) {
  List().SelectRow(1);
  const std::string q = "987654321";
  const int tabs = Strip().Count();

  Main().ClickMenuItem("加为好友");
  EXPECT_EQ(HtmlView().Addresses(),
            std::vector<std::string>{"tencent://message/?Cmd=2&Uin=" + q});
  EXPECT_EQ(Strip().Count(), tabs) << "the IM link touches no tab";

  Main().ClickMenuItem("马上交流");
  EXPECT_EQ(AddressBox(), "http://wpa.qq.com/msgrd?V=1&Uin=" + q + "=www.qq.com&Menu=yes");
  EXPECT_EQ(CurrentBrowser().Location(), AddressBox());
  EXPECT_EQ(Strip().Count(), tabs + 1);

  Main().ClickMenuItem("QQ空间");
  EXPECT_EQ(AddressBox(), "http://user.qzone.qq.com/" + q + "/infocenter?ptlang=2052&ADUIN=" + q +
                              "&ADSESSION=4392832724&ADTAG=CLIENT.QQ.2587_Mysrv.0");
  EXPECT_EQ(CurrentBrowser().Location(), AddressBox());
  EXPECT_EQ(Strip().Count(), tabs + 2);
  EXPECT_TRUE(TabsPaired(*this));
}

// Without a program for "tencent" links the desktop would pass the link to
// whatever it falls back on; the user is told instead.
TEST_F(FriendMenuTest, AnImLinkGoesToTheDesktopOnlyWhenItHasAProgramForIt) {
  // With no handler, the scheme is queried once, nothing reaches the HTML view, and one
  // information box appears. Once a handler exists, the link passes with no further box.
  List().SelectRow(0);
  runtime.linkHandlers.clear();
  const int tabs = Strip().Count();
  Main().ClickMenuItem("加为好友");
  EXPECT_EQ(runtime.linkHandlerQueries, std::vector<std::string>{"tencent"});
  EXPECT_TRUE(HtmlView().Addresses().empty());
  EXPECT_EQ(runtime.messageBoxes,
            (std::vector<MessageBoxCall>{{"未找到可以打开此链接的程序", "",
                                          MessageIcon::Information, MessageButtons::Ok}}));
  EXPECT_EQ(Strip().Count(), tabs);

  runtime.linkHandlers = {"tencent"};
  Main().ClickMenuItem("加为好友");
  EXPECT_EQ(HtmlView().Addresses(), std::vector<std::string>{"tencent://message/?Cmd=2&Uin=10001"});
  EXPECT_EQ(runtime.messageBoxes.size(), 1u);
}

// The web links open in a tab and never ask the desktop.
TEST_F(FriendMenuTest, WebLinksAskNoDesktopHandler) {
  List().SelectRow(0);
  runtime.linkHandlers.clear();
  Main().ClickMenuItem("马上交流");
  Main().ClickMenuItem("QQ空间");
  EXPECT_TRUE(runtime.linkHandlerQueries.empty());
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

// The scheme must start with a letter, may hold letters, digits, "+", "-" and ".", ends at the
// first colon and is lower-cased. Otherwise the result is empty, and a drive letter counts as a
// scheme.
TEST(LinkScheme, IsTheLowerCasedSchemeOrNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"tencent://message/?Cmd=2&Uin=1", "tencent"},
      {"Tencent://message/", "tencent"},
      {"http://wpa.qq.com/", "http"},
      {"HTTPS://x", "https"},
      {"web+chat:x", "web+chat"},
      {"x-im.v2:abc", "x-im.v2"},
      {"", ""},
      {":no-scheme", ""},
      {"1abc:x", ""},
      {"no colon", ""},
      {"a b:c", ""},
      {"D:\\外挂\\Q2", "d"},
  };
  for (const auto& [link, scheme] : cases) EXPECT_EQ(LinkScheme(link), scheme) << link;
}

// With no row selected, the three links do nothing. 申请加入 needs no row and opens RegistrationWindow
// modally.
TEST_F(FriendMenuTest, WithoutASelectionTheLinksDoNothingButApplyingOpensTheForm) {
  const std::string address = AddressBox();
  const int tabs = Strip().Count();
  for (const char* item : {"加为好友", "马上交流", "QQ空间"}) Main().ClickMenuItem(item);
  EXPECT_TRUE(HtmlView().Addresses().empty());
  EXPECT_EQ(AddressBox(), address);
  EXPECT_EQ(Strip().Count(), tabs);

  Main().ClickMenuItem("申请加入");
  EXPECT_EQ(runtime.modalForms.back(), "RegistrationWindow");
}

}  // namespace
}  // namespace vel
