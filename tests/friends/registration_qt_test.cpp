// RegistrationWindow on the Qt runtime against a scripted loopback server:
// the bytes that reach the server, and what each kind of answer shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "friends/registration_window.h"
#include "runtime/qt/qt_runtime.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_folder.h"
#include "tests/friends/scripted_server.h"

namespace vel::friendstest {
using vel::testing::WaitUntil;

namespace {

// Limit for one Apply: the bound timer closes the window after this long. The last test also uses
// it as the wait for the server to see the client leave.
constexpr int kBoundMs = 20000;
const std::string kOk = "\xB3\xC9\xB9\xA6";  // 成功

// Each test gets its own ScriptedServer and its own runtime. The environment variables are set
// before the runtime is built and removed only after it is gone, so the runtime sees them for its
// whole life.
class RegistrationOnQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each dialog the runtime shows becomes one tab-separated line in this file (kind, title,
    // text, as the k...Line constants show), and Dialogs() reads it back. The twelve "ok" answers
    // in the next lines cover more dialogs than any test shows.
    dialogLog_ = scratch_ / "dialogs.log";
    ::setenv("VEL_DIALOG_LOG", dialogLog_.c_str(), 1);
    ::setenv("VEL_DIALOG_ANSWERS", "ok,ok,ok,ok,ok,ok,ok,ok,ok,ok,ok,ok", 1);
    ::setenv("VEL_REGISTRATION", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    // Built last in SetUp, after the three variables are in place.
    rt = std::make_unique<qt::QtRuntime>("vel");
  }
  void TearDown() override {
    // The runtime is destroyed before the variables are unset, the reverse of SetUp.
    rt.reset();
    for (const char* name : {"VEL_DIALOG_LOG", "VEL_DIALOG_ANSWERS", "VEL_REGISTRATION"}) {
      ::unsetenv(name);
    }
  }

  // Opens the window, fills it in and presses 确认提交; `whileOpen` runs
  // every few milliseconds while the window is open and may close it. The
  // window is closed after a bound in any case, so no test hangs.
  void Apply(const std::function<void(Window&)>& whileOpen = {}) {
    // ShowModal blocks until the window closes, so the form is filled from a zero-delay timer that
    // fires inside its event loop, once the window exists.
    QTimer fill;
    fill.setSingleShot(true);
    QObject::connect(&fill, &QTimer::timeout, [this] {
      Window& w = *rt->FindWindow("RegistrationWindow");
      const std::pair<const char*, const char*> typed[] = {{"编辑框1", "12345"},
                                                           {"编辑框2", "12345"},
                                                           {"编辑框3", "10"},
                                                           {"编辑框4", "5"},
                                                           {"编辑框5", "只加勤快的|谢谢"}};
      // The fifth box holds an ASCII bar; the first test expects it on the wire as a two-byte
      // character, not as a field separator.
      for (const auto& [name, text] : typed) w.Any(name).SetText(text);
      // The button is found by object name on the real QWidget and clicked, so the press goes
      // through Qt's signal path as a user's would.
      WindowWidget(w)->findChild<QPushButton*>("按钮2")->click();
    });
    QTimer watch;
    // whileOpen is captured by reference. That holds because all three timers are locals and stop
    // when Apply returns. The callback runs only while the window can be found.
    QObject::connect(&watch, &QTimer::timeout, [this, &whileOpen] {
      if (Window* w = rt->FindWindow("RegistrationWindow"); w && whileOpen) whileOpen(*w);
    });
    QTimer bound;
    bound.setSingleShot(true);
    // Closing the window ends ShowModal. timedOut is never cleared, so once set it stays set for
    // the rest of the test.
    QObject::connect(&bound, &QTimer::timeout, [this] {
      timedOut = true;
      if (Window* w = rt->FindWindow("RegistrationWindow")) w->Close();
    });
    fill.start(0);
    watch.start(5);
    bound.start(kBoundMs);
    // Returns only once the window has closed, by an outcome, by whileOpen or by the bound.
    rt->ShowModal(RegistrationWindowForm(*rt));
  }

  // Assumes every Window of a QtRuntime is a QtWindow.
  static QWidget* WindowWidget(Window& w) { return static_cast<qt::QtWindow&>(w).Widget(); }

  // Returns an empty vector while no dialog has been logged, because the file does not exist yet.
  std::vector<std::string> Dialogs() const {
    std::vector<std::string> lines;
    std::ifstream in(dialogLog_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Its port goes into VEL_REGISTRATION in SetUp. Tests may point the variable at another server
  // before calling Apply.
  ScriptedServer server;
  std::unique_ptr<qt::QtRuntime> rt;
  bool timedOut = false;

 private:
  vel::testing::TempFolder scratch_;
  std::string dialogLog_;
};

// Each line is the icon kind, the title and the text, separated by tabs.
const std::string kSubmittedLine = "information\tvel\t已提交，等待管理员审核!。";
const std::string kExistsLine = "warning\t错误\tQQ号已存在，请重新填写!.";
const std::string kFailedLine = "error\tvel\t与服务器通信失败,可能服务器维护中，请过20分钟后尝试";

TEST_F(RegistrationOnQtTest, SendsTheGbkRequestAndClosesOnSuccess) {
  // One piece holding the whole success answer.
  server.answerPieces = {"ok|" + kOk};
  Apply();
  EXPECT_FALSE(timedOut);
  // "注册|12345|10|5|只加勤快的｜谢谢" in GBK, nothing before or after.
  EXPECT_EQ(server.Received(),
            "\xD7\xA2\xB2\xE1|12345|10|5|\xD6\xBB\xBC\xD3\xC7\xDA\xBF\xEC\xB5\xC4\xA3\xFC\xD0\xBB"
            "\xD0\xBB");
  // Exactly one dialog: the success notice, and no error before it.
  EXPECT_EQ(Dialogs(), std::vector<std::string>{kSubmittedLine});
}

TEST_F(RegistrationOnQtTest, AnswersFromTheServer) {
  std::vector<std::string> onePieceEach;
  // "ok|" + kOk is a std::string, so the loop yields its 7 bytes and no terminator: 7 one-byte
  // pieces.
  for (char c : "ok|" + kOk) onePieceEach.emplace_back(1, c);
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::string shown;
  } cases[] = {
      {"already exists", {"err|\xD2\xD1\xB4\xE6\xD4\xDA"}, kExistsLine},
      {"one-byte pieces", onePieceEach, kSubmittedLine},
      {"no bar", {"ok"}, kFailedLine},
      {"bar only", {"|"}, kFailedLine},
      {"more than 4 KiB", {"ok|" + std::string(3000, 'x'), std::string(3000, 'x')}, kFailedLine},
      {"closing silently", {}, kFailedLine},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh server, and VEL_REGISTRATION is pointed at it for this Apply only.
    SCOPED_TRACE(c.what);
    ScriptedServer scripted;
    scripted.answerPieces = c.pieces;
    ::setenv("VEL_REGISTRATION", ("127.0.0.1:" + std::to_string(scripted.Port())).c_str(), 1);
    // The log keeps growing across cases, so each case checks only the one line it adds.
    const std::size_t before = Dialogs().size();
    Apply();
    EXPECT_FALSE(timedOut);
    const std::vector<std::string> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), before + 1);
    EXPECT_EQ(dialogs.back(), c.shown);
  }
}

TEST_F(RegistrationOnQtTest, RefusedConnectionShowsTheFailure) {
  int port = 0;
  {
    // The server is destroyed at the end of this block, so its port is most likely closed and the
    // connect is refused.
    ScriptedServer gone;
    port = gone.Port();
  }
  ::setenv("VEL_REGISTRATION", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
  Apply();
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(Dialogs(), std::vector<std::string>{kFailedLine});
}

TEST_F(RegistrationOnQtTest, SilentServerKeepsTheWindowOpenUntilTheUserClosesIt) {
  // With no answer pieces and no close, the request is never answered.
  server.closeAfterAnswer = false;
  bool closedByUser = false;
  Apply([&](Window& w) {
    // The window is closed only once the request has reached the server, so the connection was
    // really open at that point.
    if (server.Received().empty()) return;
    closedByUser = true;
    w.Close();
  });
  EXPECT_TRUE(closedByUser);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(Dialogs().empty());
  // The server must notice that the client left, only because the window closed.
  EXPECT_TRUE(WaitUntil([&] { return server.ClientGone(); }, std::chrono::milliseconds(kBoundMs)))
      << "closing the window ends the connection";
}

}  // namespace
}  // namespace vel::friendstest
