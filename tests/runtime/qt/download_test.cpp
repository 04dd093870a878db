// Downloads of the browser: asked where to save (the server's name for the
// file decoded, GBK and UTF-8 alike), asked before a file is replaced, written
// whole or not at all, several at once, cancelled or broken off without a
// file left behind, and told in Chinese.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/qt/qt_runtime.h"
#include "runtime/qt/widgets/download_list.h"
#include "runtime/qt/widgets/download_row.h"
#include "runtime/qt/widgets/qt_web_browser.h"
#include "runtime/text/gbk_text.h"
#include "tests/runtime/qt/browser_window_form.h"
#include "tests/runtime/qt/faulty_http_server.h"
#include "tests/runtime/qt/scoped_env.h"
#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

std::string ReadAll(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as an empty string.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Bytes no text decoding keeps unchanged by accident.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  // 131 is odd, so over any 256 positions (i * 131 + 7) % 256 takes every byte value once; the
  // bytes start 7, 138, 13 and include NUL and invalid UTF-8.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
  return bytes;
}

std::string Attachment(const std::string& disposition, const std::string& body) {
  // Content-Disposition carries the file name the save dialog is then proposed.
  return HttpAnswer(
      200, "OK", body,
      "Content-Type: application/octet-stream\r\nContent-Disposition: " + disposition + "\r\n");
}

// The head and the first part of a body of `total` bytes; the rest never comes.
std::string FirstPart(std::size_t total, const std::string& part) {
  // Content-Length promises total bytes but only part is sent; FirstPart(1000000, Payload(300000))
  // leaves 700000 bytes owed.
  return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
         "Content-Disposition: attachment; filename=\"big.bin\"\r\nContent-Length: " +
         std::to_string(total) + "\r\n\r\n" + part;
}

class DownloadTest : public ::testing::Test {
 protected:
  // The user's download folder is the test's folder.
  void SetUp() override {
    // XDG_CONFIG_HOME points at scratch_'s config folder, whose user-dirs.dirs names folder_ as
    // the download folder.
    ASSERT_TRUE(QDir().mkpath(scratch_.filePath("config")));
    QFile dirs(scratch_.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"" + folder_.path().toUtf8() + "\"\n");
    dirs.close();
    // By default no save answers are scripted and message boxes are answered "cancel".
    Start("", "cancel");
  }
  void TearDown() override { rt_.reset(); }

  // A runtime with these scripted save and message-box answers, showing a
  // window with one browser.
  void Start(const std::string& saveAnswers, const std::string& dialogAnswers) {
    rt_.reset();
    ScopedEnv log("VEL_DIALOG_LOG", journal_.toStdString());
    ScopedEnv save("VEL_SAVE_ANSWERS", saveAnswers);
    ScopedEnv dialogs("VEL_DIALOG_ANSWERS", dialogAnswers);
    rt_ = std::make_unique<QtRuntime>("vel");
    Window& w = rt_->LoadStartWindow(Form());
    browser_ = dynamic_cast<WebBrowserControl*>(w.Find("WebBrowser1"));
  }

  static FormDef Form() {
    return BrowserWindowForm();
  }

  // Answers the save dialogs from now on by choosing `name` in the folder,
  // keeping the name each was proposed.
  void ChooseInFolder(const QString& name) {
    // The callback takes the place of the save dialog: it checks the proposal, records its file
    // name and returns the path of name in the download folder.
    SetDownloadSaveDialog([this, name](QWidget*, const QString& proposed) {
      // Only the folder of the proposal is checked here; its file name is checked by each test.
      EXPECT_EQ(QFileInfo(proposed).absolutePath(), QFileInfo(folder_.path()).absoluteFilePath());
      proposed_.push_back(QFileInfo(proposed).fileName());
      return std::optional<QString>(Path(name));
    });
  }

  QString Path(const QString& name) const { return folder_.filePath(name); }

  // The files in the download folder, part files included.
  QStringList FolderFiles() const {
    // Hidden is included because part files start with a dot.
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  std::vector<DownloadRow*> Rows() const {
    // Before any download the list window may not exist, and then there are no rows.
    return Downloads() ? Downloads()->Rows() : std::vector<DownloadRow*>{};
  }

  // The row of the download into `name`, once it exists.
  DownloadRow* RowFor(const QString& name) {
    DownloadRow* found = nullptr;
    WaitUntil([&] {
      for (DownloadRow* row : Rows()) {
        // The last row whose target has this file name wins; found stays null if none appears
        // before WaitUntil gives up.
        if (QFileInfo(row->Target()).fileName() == name) found = row;
      }
      return found != nullptr;
    });
    return found;
  }

  bool WaitEnded(DownloadRow* row) {
    // A null row, as from RowFor timing out, counts as not ended.
    return row != nullptr && WaitUntil([row] { return row->Ended(); });
  }

  QTemporaryDir folder_;
  QTemporaryDir scratch_;
  // configHome_ is built from scratch_, so scratch_ must stay declared before it.
  ScopedEnv configHome_{"XDG_CONFIG_HOME", scratch_.filePath("config").toStdString()};
  QString journal_ = scratch_.filePath("dialogs.log");
  std::vector<QString> proposed_;
  std::unique_ptr<QtRuntime> rt_;
  WebBrowserControl* browser_ = nullptr;
  // Paths given no reply of their own get 404.
  FaultyHttpServer server_{CannedReply{HttpAnswer(404, "Not Found", "")}};
};

TEST_F(DownloadTest, TheServersNameIsProposedAndTheFileArrivesWholeUnderTheChosenName) {
  const std::string gbkName = text::Utf8ToGbk("游戏存档.dat");
  struct Case {
    const char* path;
    std::string disposition;
    const char* proposed;
  };
  // Where both filename and filename* are given, as in /both, the proposal comes from filename*;
  // the GBK and percent-encoded forms must decode to the same Chinese name.
  const Case cases[] = {
      {"/plain", "attachment; filename=\"save.dat\"", "save.dat"},
      {"/utf8", "attachment; filename=\"游戏存档.dat\"", "游戏存档.dat"},
      {"/gbk", "attachment; filename=\"" + gbkName + "\"", "游戏存档.dat"},
      {"/ext-utf8", "attachment; filename*=UTF-8''%E6%B8%B8%E6%88%8F.dat", "游戏.dat"},
      {"/ext-gbk", "attachment; filename*=GBK''%D3%CE%CF%B7.dat", "游戏.dat"},
      {"/both", "attachment; filename=\"x.dat\"; filename*=UTF-8''%E5%AD%98.dat", "存.dat"},
      {"/latin1", "attachment; filename*=ISO-8859-1''caf%E9.txt", "café.txt"},
  };
  const std::string body = Payload(70000);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server_.SetReply(c.path, {Attachment(c.disposition, body)});
    // Each case saves under a new name, 选定1.bin to 选定7.bin, so the folder ends with one file per
    // case.
    const QString chosen = QStringLiteral("选定%1.bin").arg(++n);
    ChooseInFolder(chosen);
    // proposed_ is cleared after the new handler is set, so it holds only this download's
    // proposal.
    proposed_.clear();
    browser_->Navigate(server_.Url(c.path));
    DownloadRow* row = RowFor(chosen);
    ASSERT_TRUE(WaitEnded(row));
    ASSERT_EQ(proposed_.size(), 1u);
    EXPECT_EQ(proposed_[0].toStdString(), c.proposed);
    EXPECT_EQ(ReadAll(Path(chosen)), body);
    EXPECT_TRUE(row->StatusText().startsWith(QStringLiteral("已完成：") + chosen))
        << row->StatusText().toStdString();
  }
  // Seven files and no leftover part file.
  EXPECT_EQ(FolderFiles().size(), static_cast<int>(std::size(cases)));
}

TEST_F(DownloadTest, ALinkWithDownloadArrivesUnderTheChosenNameWithTheLinksNameProposed) {
  const std::string body = Payload(200000);
  server_.SetReply("/page",
                   {HttpAnswer(200, "OK",
                               "<html><head><meta charset=\"utf-8\"></head><body>"
                               "<a id=\"get\" href=\"/data\" download=\"链接存档.bin\">下载</a>"
                               "</body></html>",
                               "Content-Type: text/html\r\n")});
  // The data is served as text/plain; it is the link's download attribute that makes it a download
  // and supplies the proposed name.
  server_.SetReply("/data", {HttpAnswer(200, "OK", body, "Content-Type: text/plain\r\n")});
  bool loaded = false;
  QObject::connect(browser_->View(), &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
  browser_->Navigate(server_.Url("/page"));
  ASSERT_TRUE(WaitUntil([&] { return loaded; }));
  ChooseInFolder(QStringLiteral("我的.bin"));
  browser_->View()->page()->runJavaScript("document.getElementById('get').click()");
  DownloadRow* row = RowFor(QStringLiteral("我的.bin"));
  ASSERT_TRUE(WaitEnded(row));
  ASSERT_EQ(proposed_.size(), 1u);
  EXPECT_EQ(proposed_[0], QStringLiteral("链接存档.bin"));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("我的.bin"))), body);
  // Only the chosen file remains: no part file is left after completion.
  EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("我的.bin")});
  EXPECT_TRUE(Downloads()->isVisible());
  EXPECT_EQ(Downloads()->windowTitle(), QStringLiteral("下载"));
  // Done: the folder can be opened, there is nothing left to cancel.
  for (auto* button : row->findChildren<QPushButton*>()) {
    // In a finished row the only visible button is the one that opens the folder.
    EXPECT_EQ(button->isVisibleTo(row), button->text() == QStringLiteral("打开文件夹"))
        << button->text().toStdString();
  }
}

TEST_F(DownloadTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  // The first save answer names the existing file; the user declines to
  // replace it, and is asked again: the second answer is a new name. The
  // second download replaces the file, the user agreeing.
  const QString kept = Path(QStringLiteral("旧.dat"));
  const QString other = Path(QStringLiteral("新.dat"));
  {
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  // Save answers in order: kept, then other, then kept; message-box answers: cancel for the first
  // replace question, ok for the second.
  Start((kept + "," + other + "," + kept).toStdString(), "cancel,ok");
  const std::string body = Payload(50000);
  server_.SetReply("/a", {Attachment("attachment; filename=\"a.dat\"", body)});
  server_.SetReply("/b", {Attachment("attachment; filename=\"b.dat\"", body + "b")});

  browser_->Navigate(server_.Url("/a"));
  ASSERT_TRUE(WaitEnded(RowFor(QStringLiteral("新.dat"))));
  EXPECT_EQ(ReadAll(kept), "old");
  EXPECT_EQ(ReadAll(other), body);

  browser_->Navigate(server_.Url("/b"));
  DownloadRow* replacing = nullptr;
  // The second download's row is matched on its full target path and its ended state.
  ASSERT_TRUE(WaitUntil([&] {
    for (DownloadRow* row : Rows()) {
      if (row->Target() == kept && row->Ended()) replacing = row;
    }
    return replacing != nullptr;
  }));
  EXPECT_EQ(ReadAll(kept), body + "b");
  // The message's line break is written to the journal as a backslash and n, keeping one line per
  // box; the question is logged once per download.
  const std::string question = "warning\t确认另存为\t旧.dat 已存在。\\n要替换它吗？\n";
  EXPECT_EQ(ReadAll(journal_), question + question);
  // 旧.dat and 新.dat, with no part files.
  EXPECT_EQ(FolderFiles().size(), 2);
}

TEST_F(DownloadTest, ACancelledSaveDialogDownloadsNothing) {
  // The next download, whose dialog is answered, shows that the first one
  // has been dealt with.
  Start("cancel," + Path("b.dat").toStdString(), "");
  server_.SetReply("/a", {Attachment("attachment; filename=\"a.dat\"", Payload(1000))});
  server_.SetReply("/b", {Attachment("attachment; filename=\"b.dat\"", Payload(1000))});
  browser_->Navigate(server_.Url("/a"));
  // The download list exists once the first download has been dealt with, though it was cancelled.
  ASSERT_TRUE(WaitUntil([&] { return Downloads() != nullptr; }));
  browser_->Navigate(server_.Url("/b"));
  ASSERT_TRUE(WaitEnded(RowFor("b.dat")));
  // The cancelled download left no row.
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(FolderFiles(), QStringList{"b.dat"});
}

TEST_F(DownloadTest, DownloadsRunTogetherAndACancelledOneLeavesNoFile) {
  // The first never ends by itself; the second completes beside it.
  const QString slow = QStringLiteral("慢.bin");
  const QString quick = QStringLiteral("快.bin");
  Start((Path(slow) + "," + Path(quick)).toStdString(), "");
  // /slow sends 300000 of 1000000 bytes and then nothing more.
  server_.SetReply("/slow", {FirstPart(1000000, Payload(300000)), true});
  server_.SetReply("/quick", {Attachment("attachment; filename=\"q.bin\"", Payload(40000))});

  browser_->Navigate(server_.Url("/slow"));
  DownloadRow* slowRow = RowFor(slow);
  ASSERT_NE(slowRow, nullptr);
  // 300000 / 1024 = 292.97, shown as 293.0 KB; 1000000 / 1024 = 976.56, shown as 976.6 KB.
  ASSERT_TRUE(WaitUntil([&] { return slowRow->StatusText().startsWith("293.0 KB / 976.6 KB"); }))
      << slowRow->StatusText().toStdString();
  browser_->Navigate(server_.Url("/quick"));
  ASSERT_TRUE(WaitEnded(RowFor(quick)));
  EXPECT_EQ(ReadAll(Path(quick)), Payload(40000));
  EXPECT_FALSE(slowRow->Ended());
  EXPECT_EQ(FolderFiles().size(), 2) << "the finished file and the running one's part file";

  // The first push button of a running row is taken as its cancel button, and its text is checked.
  auto* cancel = slowRow->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  ASSERT_EQ(cancel->text(), QStringLiteral("取消"));
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(WaitEnded(slowRow));
  EXPECT_EQ(slowRow->StatusText(), QStringLiteral("已取消下载：慢.bin"));
  // The part file goes away after the cancel, leaving only the finished file.
  EXPECT_TRUE(WaitUntil([&] { return FolderFiles() == QStringList{quick}; }))
      << FolderFiles().join(',').toStdString();
  EXPECT_EQ(ReadAll(journal_), "") << "a cancel asks nothing";
}

TEST_F(DownloadTest, AServerThatBreaksOffLeavesNoFileAndSaysSoInChinese) {
  const QString name = QStringLiteral("断.bin");
  // The message box about the failure is answered "ok".
  Start(Path(name).toStdString(), "ok");
  server_.SetReply("/broken", {FirstPart(500000, Payload(120000))});
  browser_->Navigate(server_.Url("/broken"));
  DownloadRow* row = RowFor(name);
  ASSERT_TRUE(WaitEnded(row));
  // The status names the file and then opens a full-width parenthesis for further text.
  EXPECT_TRUE(row->StatusText().startsWith(QStringLiteral("下载失败：断.bin（")))
      << row->StatusText().toStdString();
  EXPECT_TRUE(WaitUntil([&] { return FolderFiles().isEmpty(); }))
      << FolderFiles().join(',').toStdString();
  EXPECT_TRUE(WaitUntil([&] {
    // The failure is journalled as an error box titled 下载 whose message is the row's status.
    return ReadAll(journal_) == "error\t下载\t" + row->StatusText().toStdString() + "\n";
  })) << ReadAll(journal_);
}

TEST_F(DownloadTest, ADownloadStillRunningWhenVelEndsLeavesNoFile) {
  const QString name = QStringLiteral("未完.bin");
  Start(Path(name).toStdString(), "");
  server_.SetReply("/slow", {FirstPart(1000000, Payload(100000)), true});
  browser_->Navigate(server_.Url("/slow"));
  DownloadRow* row = RowFor(name);
  ASSERT_NE(row, nullptr);
  // The one file is the running download's part file.
  ASSERT_TRUE(WaitUntil([&] { return FolderFiles().size() == 1; }));
  // Ending the runtime while the download runs must remove that part file.
  rt_.reset();
  EXPECT_TRUE(WaitUntil([&] { return FolderFiles().isEmpty(); }))
      << FolderFiles().join(',').toStdString();
}

}  // namespace
}  // namespace vel::qt::testing
