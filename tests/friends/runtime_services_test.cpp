// The runtime's services for the friend directory against the real things:
// SQLCipher files made by the sqlcipher command, a loopback TCP server, the
// report list and edit boxes as Qt widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "friends/friend_directory.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/records/cipher_key.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_folder.h"
#include "tests/friends/scripted_server.h"

namespace vel::friendstest {
using vel::testing::TempFolder;
using vel::testing::WaitUntil;

namespace {

namespace fs = std::filesystem;

// Runs the sqlcipher command on a database file with `script` as its input.
bool RunSqlcipher(const std::string& file, const std::string& script) {
  // The script goes to the command's standard input through the pipe, and standard output is
  // thrown away, so the only result is the exit status.
  const std::string command = "sqlcipher '" + file + "' > /dev/null";
  FILE* pipe = ::popen(command.c_str(), "w");
  if (pipe == nullptr) return false;
  std::fwrite(script.data(), 1, script.size(), pipe);
  // pclose gives the command's exit status, so this is true only when the command ran and exited
  // with zero; the caller learns nothing else.
  return ::pclose(pipe) == 0;
}

// What the sqlcipher command prints for `script` on a database file.
std::string SqlcipherOutput(const std::string& file, const std::string& script) {
  // The script is written to a side file next to the database and redirected in, because this pipe
  // is opened for reading the command's output rather than for writing to it.
  const std::string scriptFile = file + ".sql";
  std::ofstream(scriptFile, std::ios::binary) << script;
  // Standard error is merged into the output, so error messages come back in the returned text
  // along with query results.
  const std::string command = "sqlcipher '" + file + "' < '" + scriptFile + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[256];
  // Reads in 256-byte chunks until fread returns zero, appending exactly `got` bytes so zero bytes
  // in the output are kept.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  // The exit status is ignored here; callers compare the text instead. If popen fails, the result
  // is an empty string.
  return output;
}

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from parsing as a function
  // declaration. A missing file yields an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The three rows are inserted out of QQ号 order (30003, 10001, 20002), so a reader that sorted by
// value instead of keeping insertion order would fail the order check below.
const char* kPlayersScript =
    "PRAGMA key = '6183';\n"
    "CREATE TABLE players (\"QQ号\" TEXT, \"农场等级\" TEXT, \"牧场等级\" TEXT, \"加我要求\" TEXT);\n"
    "INSERT INTO players VALUES ('30003', '7', '1', '互加');\n"
    "INSERT INTO players VALUES ('10001', '45', '30', '每天来收菜');\n"
    "INSERT INTO players VALUES ('20002', '12', '8', '');\n";

// Record positions run from 1 to RecordCount(), so the loop visits each record once through GoTo
// before reading its four fields by name.
std::vector<std::vector<std::string>> AllRecords(RecordTable& table) {
  std::vector<std::vector<std::string>> records;
  for (int i = 1; i <= table.RecordCount(); ++i) {
    EXPECT_TRUE(table.GoTo(i));
    records.push_back({table.Field("QQ号"), table.Field("农场等级"), table.Field("牧场等级"),
                       table.Field("加我要求")});
  }
  return records;
}

// Each test gets a fresh scratch folder and its own runtime, so files and state do not carry over
// between tests.
class RecordTableTest : public ::testing::Test {
 protected:
  TempFolder scratch;
  qt::QtRuntime rt{"vel"};
};

TEST_F(RecordTableTest, FileMadeBySqlcipherOpensWithItsRowsInOrder) {
  const std::string file = scratch / "qqzhe.edb";
  ASSERT_TRUE(RunSqlcipher(file, kPlayersScript));
  const std::string before = ReadBytes(file);
  const std::unique_ptr<RecordTable> table = rt.OpenRecordTable(file, "6183");
  EXPECT_EQ(AllRecords(*table), (std::vector<std::vector<std::string>>{
                                    {"30003", "7", "1", "互加"},
                                    {"10001", "45", "30", "每天来收菜"},
                                    {"20002", "12", "8", ""}}));
  // Positions are 1-based: 0 and one past the three records (4) are both rejected.
  EXPECT_FALSE(table->GoTo(0));
  EXPECT_FALSE(table->GoTo(4));
  // A field name that is not a column gives an empty string rather than failing.
  EXPECT_EQ(table->Field("没有这个字段"), "");
  // Comparing the raw bytes before and after proves that opening wrote nothing to the file, not
  // even a header or journal change.
  EXPECT_EQ(ReadBytes(file), before) << "opening leaves the file as it was";

  // Nothing holds the file: it can be replaced and removed while the table is open.
  ASSERT_TRUE(rt.WriteFile(file, "replaced"));
  // After the file is overwritten and deleted, the count is still 3, so the rows must already be
  // held in memory once OpenRecordTable returns.
  EXPECT_TRUE(rt.DeleteFile(file));
  EXPECT_EQ(table->RecordCount(), 3);
}

// The key derived for a file is the one the library derives from the
// password: the sqlcipher command reads the file under it as raw key data.
// Where none is derived, the library is given the password.
TEST_F(RecordTableTest, KeyDerivedForAFileIsTheLibrarysOwn) {
  const std::string file = scratch / "qqzhe.edb";
  ASSERT_TRUE(RunSqlcipher(file, kPlayersScript));
  // The key is derived from the file's own bytes plus the password, so the same password on
  // another file would give a different key.
  const std::optional<std::string> key = records::RawKeyFor(file, "6183");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(SqlcipherOutput(file, "PRAGMA key = \"" + *key + "\";\nSELECT count(*) FROM players;\n"),
            "3\n");

  const std::string shortFile = scratch / "short.edb";
  // 15 bytes is one short of the 16-byte salt that SQLCipher keeps at the start of a database
  // file, so no key can be derived from it.
  std::ofstream(shortFile, std::ios::binary) << ReadBytes(file).substr(0, 15);
  const struct {
    const char* what;
    std::string file, password;
  } none[] = {
      {"file shorter than its salt", shortFile, "6183"},
      {"missing file", scratch / "missing.edb", "6183"},
      {"empty password", file, ""},
      {"password that is raw key text", file, *key},
  };
  // Every case must give no key; SCOPED_TRACE labels any failure with the case's description.
  for (const auto& c : none) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(records::RawKeyFor(c.file, c.password).has_value());
  }
  // RawKeyFor refused this text as a password, yet opening with it still reads 3 rows, because the
  // library is handed the raw key text directly.
  EXPECT_EQ(rt.OpenRecordTable(file, *key)->RecordCount(), 3) << "raw key text as the password";
}

std::vector<std::string> QQNumbers(RecordTable& table) {
  std::vector<std::string> numbers;
  // This walks GoTo from 1 until it fails rather than trusting RecordCount, so a gap or repeat in
  // reading would show up as a wrong list.
  for (int i = 1; table.GoTo(i); ++i) numbers.push_back(table.Field("QQ号"));
  return numbers;
}

// A table of many rows is read in parts by row id: every row arrives once, in
// row id order, whatever the row ids are; a file damaged in any part gives no
// rows at all rather than some of them.
TEST_F(RecordTableTest, RowsArriveInRowIdOrderWhateverTheRowIds) {
  const std::string kTable =
      "PRAGMA key = '6183';\n"
      "CREATE TABLE players (\"QQ号\" TEXT, \"加我要求\" TEXT);\n";
  // The recursive CTE yields i from 1 to 5000, used both as the rowid and as the QQ号 text, so rows
  // "1" to "5000" are expected in that order.
  const std::string kManyRows =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)\n"
      "  INSERT INTO players(rowid, \"QQ号\") SELECT i, i FROM n;\n";
  std::vector<std::string> oneToFiveThousand;
  for (int i = 1; i <= 5000; ++i) oneToFiveThousand.push_back(std::to_string(i));
  // Row id 1000000 lies far beyond 5000, so if the id range were split in halves, nearly every row
  // would fall in the first half and "far" would come last.
  std::vector<std::string> withFarRow = oneToFiveThousand;
  withFarRow.push_back("far");

  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> numbers;
  } cases[] = {
      {"the smallest and largest row ids, inserted out of order",
       kTable + "INSERT INTO players(rowid, \"QQ号\") VALUES (9223372036854775807, 'max'),"
                "(-9223372036854775808, 'min'), (7, 'seven'), (0, 'zero'), (-1, 'minus one');\n",
       {"min", "minus one", "zero", "seven", "max"}},
      {"nearly every row in the first half",
       kTable + kManyRows + "INSERT INTO players(rowid, \"QQ号\") VALUES (1000000, 'far');\n",
       withFarRow},
      {"a column named rowid",
       "PRAGMA key = '6183';\n"
       "CREATE TABLE players (\"QQ号\" TEXT, rowid TEXT);\n"
       "INSERT INTO players(_rowid_, \"QQ号\", rowid) VALUES (1, 'a', '3'), (10000, 'b', '1'),"
       "(5000, 'c', '2');\n",
       {"b", "c", "a"}},
  };
  // One file path is reused for every case; its read order is compared with the expected list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = scratch / "rows.edb";
    // The previous case's file is removed first, because its CREATE TABLE would fail on an
    // existing table and the script would then report an error.
    fs::remove(file);
    ASSERT_TRUE(RunSqlcipher(file, c.script));
    EXPECT_EQ(QQNumbers(*rt.OpenRecordTable(file, "6183")), c.numbers);
  }

  const std::string whole = scratch / "whole.edb";
  ASSERT_TRUE(RunSqlcipher(whole, kTable + kManyRows));
  // The intact file is checked to give all 5000 rows before its bytes are used for damaged copies,
  // so a zero below can only come from the damage.
  ASSERT_EQ(rt.OpenRecordTable(whole, "6183")->RecordCount(), 5000);
  const std::string bytes = ReadBytes(whole);
  std::string damaged = bytes;
  // Overwrites 100 bytes, starting 3000 bytes before the end, with 'x', which spoils a page near
  // the end while leaving the header and early pages intact.
  damaged.replace(damaged.size() - 3000, 100, 100, 'x');
  const struct {
    const char* what;
    std::string bytes;
  } broken[] = {
      {"cut in the middle", bytes.substr(0, bytes.size() / 2)},
      {"cut near the end", bytes.substr(0, bytes.size() - 1024)},
      {"a damaged page in the last part", damaged},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.what);
    const std::string file = scratch / "broken.edb";
    // trunc makes each case fully replace the previous one's bytes, since the cut copies differ in
    // length.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << b.bytes;
    // Even when most pages still decrypt, the table must report zero rows rather than the ones
    // read before the damaged part.
    EXPECT_EQ(rt.OpenRecordTable(file, "6183")->RecordCount(), 0);
  }
}

TEST_F(RecordTableTest, TablesThatCannotBeReadHaveZeroRecords) {
  const std::string players = scratch / "players.edb";
  ASSERT_TRUE(RunSqlcipher(players, kPlayersScript));
  const std::string plain = scratch / "plain.db";
  // This script sets no key, so it makes an unencrypted database; opening it with a password must
  // still give zero records.
  ASSERT_TRUE(RunSqlcipher(plain, "CREATE TABLE players (\"QQ号\" TEXT); INSERT INTO players "
                                  "VALUES ('1');\n"));
  const std::string otherTable = scratch / "other.edb";
  ASSERT_TRUE(RunSqlcipher(otherTable, "PRAGMA key = '6183'; CREATE TABLE people (a TEXT);\n"));
  const std::string empty = scratch / "empty.edb";
  // flush on a temporary stream creates a file of zero length.
  std::ofstream(empty, std::ios::binary).flush();
  const std::string text = scratch / "text.edb";
  std::ofstream(text, std::ios::binary) << "<html>404 not found</html>\n";
  const std::string cut = scratch / "cut.edb";
  // The first 1500 bytes of a valid encrypted file: a real header followed by missing pages.
  std::ofstream(cut, std::ios::binary) << ReadBytes(players).substr(0, 1500);

  const struct {
    const char* what;
    std::string file, password;
  } cases[] = {
      {"wrong password", players, "6184"},
      {"empty password", players, ""},
      {"unencrypted database", plain, "6183"},
      {"no players table", otherTable, "6183"},
      {"empty file", empty, "6183"},
      {"text file", text, "6183"},
      {"cut short", cut, "6183"},
      {"missing file", scratch / "missing.edb", "6183"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<RecordTable> table = rt.OpenRecordTable(c.file, c.password);
    // Opening never yields null here; every failure gives a table with no records, so callers need
    // not check for null.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_FALSE(table->GoTo(1));
  }
  // The missing-file case must not leave a new empty file behind.
  EXPECT_FALSE(fs::exists(scratch / "missing.edb")) << "opening creates no file";
}

// ---------------------------------------------------------------------------

// A window of the runtime with a TCP client, a list and an edit box, and a
// journal of the events they raise.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormDef form;
    form.name = "FriendsTestWindow";
    form.rect = {0, 0, 400, 300};
    ControlDef client = MakeControl("客户1", ControlKind::TcpClient, {});
    // The TCP client has no widget to show, so it is hidden; its events still fire.
    client.visible = false;
    // Each event appends to the fixture's journal fields, which the tests read after waiting on
    // the event loop.
    client.events.dataArrival = [this](const std::string& bytes) { arrivals.push_back(bytes); };
    client.events.connectionClosed = [this] { ++closes; };
    form.controls.push_back(client);
    ControlDef list = MakeControl("超级列表框1", ControlKind::ReportList, {0, 0, 368, 232});
    list.columns = {{"QQ号", 85}, {"农场等级", 70}, {"牧场等级", 70}, {"加我要求", 140}};
    list.events.rightClick = [this] { ++rightClicks; };
    form.controls.push_back(list);
    ControlDef edit = MakeControl("编辑框1", ControlKind::EditBox, {0, 240, 136, 24});
    edit.maxLength = 15;
    form.controls.push_back(edit);
    // LoadStartWindow returns a reference kept by the runtime; the fixture keeps a pointer to it
    // for the test's lifetime.
    window = &rt.LoadStartWindow(form);
    // Tests post input to widgets, so they wait until the top-level widget is actually shown.
    ASSERT_TRUE(WaitUntil([this] { return Top()->isVisible(); }));
  }

  // The cast relies on windows loaded by QtRuntime being QtWindow objects; Widget() exposes their
  // Qt widget.
  QWidget* Top() { return static_cast<qt::QtWindow*>(window)->Widget(); }
  template <class T>
  T* WidgetNamed(const char* name) {
    // Controls are looked up by Qt object name, which carries the control's name given as UTF-8; a
    // missing name returns null.
    return Top()->findChild<T*>(QString::fromUtf8(name));
  }
  TcpClient& Client() { return window->Get<TcpClient>("客户1"); }
  // Bytes can arrive split across several dataArrival events, so the test compares their
  // concatenation.
  std::string Arrived() const {
    std::string all;
    for (const std::string& piece : arrivals) all += piece;
    return all;
  }

  qt::QtRuntime rt{"vel"};
  Window* window = nullptr;
  std::vector<std::string> arrivals;
  int closes = 0;
  int rightClicks = 0;
};

TEST_F(ControlsTest, TcpClientSendsBytesAndDeliversTheAnswerThenThePeersClose) {
  ScriptedServer server;
  // The server writes the three pieces one event-loop turn apart; the explicit lengths keep the
  // embedded zero byte in the last piece.
  server.answerPieces = {"ok|", std::string("\xB3\xC9", 2), std::string("\xB9\xA6\0end", 6)};
  ASSERT_TRUE(Client().Connect("127.0.0.1", server.Port()));
  EXPECT_TRUE(Client().Connected());
  // 13 bytes including an embedded zero byte, so a send that stopped at a zero byte would be
  // caught.
  const std::string request = std::string("\xD7\xA2\xB2\xE1|1|2|3|\0x", 13);
  ASSERT_TRUE(Client().Send(request));
  // The server closes after its last piece, so waiting for the one close event also means every
  // piece has arrived.
  ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
  EXPECT_EQ(server.Received(), request);
  // 3 + 2 + 6 = 11 bytes, the three pieces joined in order.
  EXPECT_EQ(Arrived(), std::string("ok|\xB3\xC9\xB9\xA6\0end", 11)) << "zero bytes included";
  EXPECT_FALSE(Client().Connected());
}

TEST_F(ControlsTest, TcpClientRefusedConnectFailsAndSendsNothing) {
  // The server is destroyed at the end of the inner block, freeing the port so the connect below
  // is refused.
  int port = 0;
  {
    ScriptedServer gone;
    port = gone.Port();
  }
  EXPECT_FALSE(Client().Connect("127.0.0.1", port));
  EXPECT_FALSE(Client().Connected());
  EXPECT_FALSE(Client().Send("x"));
  // Port 0 is not a connectable port, so this connect must fail too.
  EXPECT_FALSE(Client().Connect("127.0.0.1", 0));
  // Failed connects raise no connectionClosed event.
  EXPECT_EQ(closes, 0);
}

TEST_F(ControlsTest, TcpClientDisconnectEndsTheConnectionWithoutAnEvent) {
  ScriptedServer server;
  // The server keeps the connection after answering, so only the client's Disconnect can end it.
  server.closeAfterAnswer = false;
  ASSERT_TRUE(Client().Connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(Client().Send("hello"));
  // Waiting until the server holds the bytes ensures the connection is fully up before it is
  // ended.
  ASSERT_TRUE(WaitUntil([&] { return server.Received() == "hello"; }));
  Client().Disconnect();
  ASSERT_TRUE(WaitUntil([&] { return server.ClientGone(); }));
  EXPECT_FALSE(Client().Connected());
  // A disconnect the client asks for raises no connectionClosed event, unlike a close by the peer.
  EXPECT_EQ(closes, 0);
}

TEST_F(ControlsTest, ReportListTakesManyRowsAtOnceAndShowsThemOnTheNextTurn) {
  ReportList& list = window->Get<ReportList>("超级列表框1");
  auto* view = WidgetNamed<QTreeView>("超级列表框1");
  ASSERT_NE(view, nullptr);
  constexpr int kRows = 100000;
  for (int i = 0; i < kRows; ++i) {
    // ReportList rows are 0-based, unlike RecordTable positions; each append returns the next
    // index.
    const int row = list.AppendRow();
    ASSERT_EQ(row, i);
    list.SetCell(row, 0, std::to_string(10000 + i));
    list.SetCell(row, 3, "条件" + std::to_string(i));
  }
  // The list's own count and cells update at once, while the Qt model catches up on later
  // event-loop turns.
  EXPECT_EQ(list.RowCount(), kRows) << "appended rows count at once";
  EXPECT_EQ(list.Cell(kRows - 1, 0), std::to_string(10000 + kRows - 1));
  ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount() == kRows; }));
  EXPECT_EQ(view->model()->index(kRows - 1, 3).data().toString().toStdString(),
            "条件" + std::to_string(kRows - 1));
  EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString().toStdString(), "加我要求");
  // The section width comes from the column definition in SetUp (85).
  EXPECT_EQ(view->header()->sectionSize(0), 85);

  // Clear empties the model at once, with no wait, unlike appends.
  list.Clear();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(view->model()->rowCount(), 0);
  // Reading a cell outside the rows gives an empty string.
  EXPECT_EQ(list.Cell(0, 0), "");
}

// A cell's new text replaces the old whatever their lengths, and leaves every
// other cell as it was, through rewrites many times the size of the list.
TEST_F(ControlsTest, ReportListCellsTakeNewTextsOfAnyLength) {
  ReportList& list = window->Get<ReportList>("超级列表框1");
  auto* view = WidgetNamed<QTreeView>("超级列表框1");
  // A 3 by 4 mirror of what each cell should hold, kept in step by `set`.
  std::vector<std::vector<std::string>> expected(3, std::vector<std::string>(4));
  auto set = [&](int row, int column, const std::string& text) {
    list.SetCell(row, column, text);
    expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  };
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(list.AppendRow(), row);
    for (int column = 0; column < 4; ++column) {
      set(row, column, "格" + std::to_string(row) + std::to_string(column));
    }
  }
  const struct {
    const char* what;
    int row, column;
    std::string text;
  } steps[] = {
      {"longer, in the middle", 1, 1, "每天来收菜，每天来收菜"},
      {"shorter", 0, 2, "7"},
      {"empty", 0, 3, ""},
      {"empty to text", 0, 3, "互加"},
      {"same length", 2, 0, "格99"},
      {"the last text grows", 2, 3, "最后一格变长了很多很多"},
      {"the moved text grows again", 1, 1, std::string(300, 'x')},
      {"the moved text shrinks", 1, 1, "短"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    set(step.row, step.column, step.text);
    // After each step all 12 cells are checked, so a write that moved or clipped a neighbour is
    // caught.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        ASSERT_EQ(list.Cell(row, column),
                  expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
            << "row " << row << " column " << column;
      }
    }
  }
  // Each round writes 1000 to 1006 characters to column 1 of rows 0, 1, 2 in turn; only the last
  // three writes remain in the mirror.
  for (int round = 0; round < 2000; ++round) {  // megabytes of texts that no cell keeps
    set(round % 3, 1, std::string(1000 + round % 7, static_cast<char>('a' + round % 26)));
  }
  // Waiting for the model's 3 rows lets the view's texts be compared with the mirror as well as
  // the list's.
  ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount() == 3; }));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      const auto& text = expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      EXPECT_EQ(list.Cell(row, column), text) << "row " << row << " column " << column;
      EXPECT_EQ(view->model()->index(row, column).data().toString().toStdString(), text);
    }
  }
  // Row 3 and column 4 are one past the ends; these writes are ignored and add no row.
  list.SetCell(3, 0, "no such row");
  list.SetCell(0, 4, "no such column");
  EXPECT_EQ(list.Cell(3, 0), "");
  EXPECT_EQ(list.Cell(0, 4), "");
  EXPECT_EQ(list.RowCount(), 3);
}

// A hundred thousand rows reach the view over several turns of the event
// loop; input that arrives meanwhile is handled between them, while rows are
// still coming.
TEST_F(ControlsTest, ReportListTakesClicksAndScrollsWhileItFills) {
  ReportList& list = window->Get<ReportList>("超级列表框1");
  auto* view = WidgetNamed<QTreeView>("超级列表框1");
  QWidget* rows = view->viewport();
  constexpr int kRows = 100000;
  // All rows are appended before control returns to the event loop, so the model fills only on
  // later turns.
  for (int i = 0; i < kRows; ++i) list.SetCell(list.AppendRow(), 0, std::to_string(10000 + i));

  // A point near the top of the viewport, over the first row.
  const QPointF top(20, 5);
  const QPointF global = rows->mapToGlobal(top);
  // A full press and release for each button, posted so they wait in the queue behind the model's
  // pending fill work.
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QCoreApplication::postEvent(rows, new QMouseEvent(QEvent::MouseButtonPress, top, global,
                                                      button, button, Qt::NoModifier));
    QCoreApplication::postEvent(rows, new QMouseEvent(QEvent::MouseButtonRelease, top, global,
                                                      button, Qt::NoButton, Qt::NoModifier));
  }
  // A wheel delta of -120 is one notch toward the user, which scrolls the rows down and raises the
  // scroll bar's value.
  QCoreApplication::postEvent(rows, new QWheelEvent(top, global, {}, QPoint(0, -120),
                                                    Qt::NoButton, Qt::NoModifier,
                                                    Qt::NoScrollPhase, false));
  int shownMeanwhile = -1;
  int clicksMeanwhile = -1;
  int scrolledTo = -1;
  // Queued after the input events, this runs just after them and records how far the fill had got
  // at that moment.
  QMetaObject::invokeMethod(view, [&] {
    shownMeanwhile = view->model()->rowCount();
    clicksMeanwhile = rightClicks;
    scrolledTo = view->verticalScrollBar()->value();
  }, Qt::QueuedConnection);

  // Waits for both the full fill and the queued snapshot.
  ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount() == kRows && scrolledTo != -1; }));
  EXPECT_GT(shownMeanwhile, 0);
  // Fewer than all rows at the snapshot means the input was handled between fill turns, not after
  // the fill.
  EXPECT_LT(shownMeanwhile, kRows) << "the input was handled while rows were still coming";
  EXPECT_EQ(clicksMeanwhile, 1);
  EXPECT_GT(scrolledTo, 0) << "the wheel scrolls the rows shown";
  // The left click at the top row selected row 0, and later appends did not change that selection.
  EXPECT_EQ(list.SelectedRow(), 0) << "the left click selected the top row, and it stays";
  EXPECT_EQ(view->model()->index(kRows - 1, 0).data().toString().toStdString(),
            std::to_string(10000 + kRows - 1));
}

// "刷新"'s fill from a directory the size the site publishes: every player
// reaches the view, in record order, every field in its column.
TEST_F(ControlsTest, FriendDirectoryOfAHundredThousandPlayersArrivesCompleteAndInOrder) {
  constexpr int kPlayers = 100000;
  TempFolder scratch;
  const std::string file = scratch / "qqzhe.edb";
  // Rows i from 0 to 99999 hold QQ号 100000+i, levels i%120 and i%90, and a text ending in i, so
  // each cell can be checked from its row number.
  ASSERT_TRUE(RunSqlcipher(file,
      "PRAGMA key = '6183';\n"
      "CREATE TABLE players (\"QQ号\" TEXT, \"农场等级\" TEXT, \"牧场等级\" TEXT, \"加我要求\" TEXT);\n"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)\n"
      "  INSERT INTO players SELECT 100000 + i, i % 120, i % 90, '每天来收菜 ' || i FROM n;\n"));
  // The context ties the runtime to the fixture's window, whose 超级列表框1 is the list the fill writes
  // to.
  main_window::Context m(rt);
  m.mainWindow = window;
  FriendDirectory directory;
  directory.FriendTable = rt.OpenRecordTable(file, kFriendTablePassword);
  FillFriendList(m, directory);

  auto* view = WidgetNamed<QTreeView>("超级列表框1");
  ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount() == kPlayers; }));
  const QAbstractItemModel& shown = *view->model();
  int wrong = 0;
  // Checking stops after five wrong cells, which keeps a broken fill from flooding the output with
  // 400000 failures.
  for (int i = 0; i < kPlayers && wrong < 5; ++i) {
    const std::vector<std::string> expected = {std::to_string(100000 + i),
                                               std::to_string(i % 120), std::to_string(i % 90),
                                               "每天来收菜 " + std::to_string(i)};
    for (int column = 0; column < 4; ++column) {
      const std::string cell = shown.index(i, column).data().toString().toStdString();
      if (cell != expected[column]) {
        ADD_FAILURE() << "row " << i << " column " << column << ": " << cell;
        ++wrong;
      }
    }
  }
}

TEST_F(ControlsTest, ReportListRightClickWithAndWithoutASelectedRow) {
  ReportList& list = window->Get<ReportList>("超级列表框1");
  auto* view = WidgetNamed<QTreeView>("超级列表框1");
  for (const char* qq : {"10001", "10002"}) list.SetCell(list.AppendRow(), 0, qq);
  ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount() == 2; }));

  // (150, 200) lies below the two rows, so the right click hits no row and nothing is selected.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(150, 200));
  EXPECT_EQ(rightClicks, 1) << "below the rows, nothing selected";
  EXPECT_EQ(list.SelectedRow(), -1);

  // The second row's on-screen rectangle; clicks go to its centre.
  const QRect second = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(list.SelectedRow(), 1);
  EXPECT_EQ(rightClicks, 1) << "the left button raises no right click";
  // A right click on the selected row raises the event and keeps the selection.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, second.center());
  EXPECT_EQ(rightClicks, 2);
  EXPECT_EQ(list.SelectedRow(), 1);
}

TEST_F(ControlsTest, EditBoxTakesAtMostItsLengthInCharacters) {
  auto* edit = WidgetNamed<QLineEdit>("编辑框1");
  ASSERT_NE(edit, nullptr);
  // The limit comes from maxLength 15 in SetUp.
  EXPECT_EQ(edit->maxLength(), 15);
  edit->setFocus();
  // Seventeen characters are typed one key event each; the edit box keeps the first 15 and drops
  // the last two.
  for (QChar typed : QString::fromUtf8("一二三四五六七八九十一二三四五六七")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text().size(), 15);
  // Text() gives the same first 15 characters through the runtime's own accessor.
  EXPECT_EQ(window->Any("编辑框1").Text(), "一二三四五六七八九十一二三四五");
}

}  // namespace
}  // namespace vel::friendstest
