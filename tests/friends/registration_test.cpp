// RegistrationWindow on the fake runtime: the form, validation, the request
// bytes, and how answers and closed connections end the exchange.
#include <gtest/gtest.h>

#include <functional>

#include "friends/registration_window.h"
#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

// The message boxes the window is expected to show, compared as whole calls with text, title, icon
// and buttons.
const MessageBoxCall kIncomplete{"请将信息填写完整.", "", MessageIcon::Information,
                                 MessageButtons::Ok};
const MessageBoxCall kMismatch{"QQ号两次输入不匹配.", "错误", MessageIcon::Warning,
                               MessageButtons::Ok};
const MessageBoxCall kSubmitted{"已提交，等待管理员审核!。", "", MessageIcon::Information,
                                MessageButtons::Ok};
const MessageBoxCall kExists{"QQ号已存在，请重新填写!.", "错误", MessageIcon::Warning,
                             MessageButtons::Ok};
const MessageBoxCall kFailed{"与服务器通信失败,可能服务器维护中，请过20分钟后尝试", "",
                             MessageIcon::Error, MessageButtons::Ok};

// The defaults are a complete, valid form with matching numbers.
struct Boxes {
  std::string qq = "12345", again = "12345", farm = "10", pasture = "5", condition = "勤快的";
};

class RegistrationTest : public ::testing::Test {
 protected:
  // Opens the window, types the boxes, lets `act` play the user and the
  // server while it is open; afterwards `stayedOpen` tells whether the
  // window was still open when `act` was done.
  void Run(const Boxes& boxes, const std::function<void(FakeWindow&)>& act,
           bool connects = true) {
    // Runs inside ShowModal with the open window. The client's connect result is set before
    // anything is typed, so the press already sees it.
    runtime.onModal = [&](FakeWindow& w) {
      w.Fake<FakeTcpClient>("客户1").connectResult = connects;
      const std::pair<const char*, std::string> typed[] = {
          {"编辑框1", boxes.qq},      {"编辑框2", boxes.again},    {"编辑框3", boxes.farm},
          {"编辑框4", boxes.pasture}, {"编辑框5", boxes.condition}};
      for (const auto& [name, text] : typed) w.Any(name).SetText(text);
      act(w);
      // Read right after act, while ShowModal has not returned.
      stayedOpen = w.IsOpen();
      client = &w.Fake<FakeTcpClient>("客户1");
    };
    runtime.ShowModal(RegistrationWindowForm(runtime));
  }

  void Submit(const Boxes& boxes, const std::function<void(FakeWindow&)>& server = {},
              bool connects = true) {
    // The form is typed in, then the button is pressed, then `server` plays the answer while the
    // window is still open.
    Run(
        boxes,
        [&](FakeWindow& w) {
          w.Click("按钮2");
          if (server) server(w);
        },
        connects);
  }

  FakeRuntime runtime;
  bool stayedOpen = false;
  FakeTcpClient* client = nullptr;  // valid after Run: closed windows stay readable
};

// The visible controls come first, in this order; the hidden TCP client 客户1 comes last, hence the
// +1 in the size check.
TEST_F(RegistrationTest, FormAsDesigned) {
  const FormDef form = RegistrationWindowForm(runtime);
  EXPECT_EQ(form.name, "RegistrationWindow");
  EXPECT_EQ(form.caption, "申请加入:");
  EXPECT_EQ(form.rect, (Rect{50, 50, 226, 225}));
  const struct {
    const char* name;
    ControlKind kind;
    Rect rect;
    const char* caption;
    int maxLength;
  } expected[] = {
      {"标签1", ControlKind::Label, {8, 8, 58, 24}, "Q Q 号码：", 0},
      {"编辑框1", ControlKind::EditBox, {74, 8, 136, 24}, "", 15},
      {"标签5", ControlKind::Label, {8, 40, 58, 24}, "确认号码：", 0},
      {"编辑框2", ControlKind::EditBox, {74, 37, 136, 24}, "", 15},
      {"标签2", ControlKind::Label, {8, 69, 58, 24}, "农场等级：", 0},
      {"编辑框3", ControlKind::EditBox, {74, 69, 136, 24}, "", 3},
      {"标签3", ControlKind::Label, {8, 101, 58, 24}, "牧场等级：", 0},
      {"编辑框4", ControlKind::EditBox, {74, 104, 136, 24}, "", 3},
      {"标签4", ControlKind::Label, {8, 136, 58, 24}, "加我要求：", 0},
      {"编辑框5", ControlKind::EditBox, {72, 136, 136, 24}, "", 40},
      {"按钮2", ControlKind::Button, {120, 168, 90, 24}, "确认提交", 0},
  };
  ASSERT_EQ(form.controls.size(), std::size(expected) + 1);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    const ControlDef& def = form.controls[i];
    EXPECT_EQ(def.name, expected[i].name);
    EXPECT_EQ(def.kind, expected[i].kind);
    EXPECT_EQ(def.rect, expected[i].rect);
    EXPECT_EQ(def.caption, expected[i].caption);
    EXPECT_EQ(def.maxLength, expected[i].maxLength);
  }
  EXPECT_EQ(form.controls.back().name, "客户1");
  EXPECT_EQ(form.controls.back().kind, ControlKind::TcpClient);
  EXPECT_FALSE(form.controls.back().visible);
}

// Boxes are checked in order, and the first empty one gives the incomplete notice even when the
// numbers also differ. The numbers are compared as typed, so a trailing blank is a mismatch.
TEST_F(RegistrationTest, ValidationStopsAtTheFirstEmptyBoxThenComparesTheNumbers) {
  const struct {
    const char* what;
    Boxes boxes;
    MessageBoxCall shown;
  } cases[] = {
      {"number empty, confirmation differs", {"", "12345", "10", "5", "R"}, kIncomplete},
      {"confirmation empty", {"12345", "", "10", "5", "R"}, kIncomplete},
      {"farm level empty", {"12345", "12345", "", "5", "R"}, kIncomplete},
      {"pasture level empty", {"12345", "12345", "10", "", "R"}, kIncomplete},
      {"condition empty and numbers differ", {"1", "2", "10", "5", ""}, kIncomplete},
      {"numbers differ", {"12345", "12346", "10", "5", "R"}, kMismatch},
      {"numbers differ in a trailing blank", {"12345", "12345 ", "10", "5", "R"}, kMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime.messageBoxes.clear();
    Submit(c.boxes);
    EXPECT_EQ(runtime.messageBoxes, std::vector<MessageBoxCall>{c.shown});
    EXPECT_TRUE(stayedOpen);
    // Failed validation never reaches the connection.
    EXPECT_TRUE(client->connects.empty());
  }
}

TEST_F(RegistrationTest, BlanksCountAsFilledIn) {
  // Blanks are not trimmed, so every box counts as filled in, and the two numbers " " are equal.
  Submit({" ", " ", " ", " ", " "});
  EXPECT_EQ(client->connects.size(), 1u);
}

TEST_F(RegistrationTest, SendsExactlyTheRequestBytesToTheRegistrationServer) {
  runtime.registrationAddress = "127.0.0.1:40123";
  Submit({"12345", "12345", "10", "5", "只加勤快的"});
  EXPECT_EQ(client->connects, (std::vector<std::pair<std::string, int>>{{"127.0.0.1", 40123}}));
  const std::string expected = "\xD7\xA2\xB2\xE1|12345|10|5|" + runtime.ToGbk("只加勤快的");
  // One send carrying the whole request: the prefix, four fields and the condition in GBK.
  EXPECT_EQ(client->sent, std::vector<std::string>{expected});
  // After sending, the window stays open and shows nothing until the answer arrives.
  EXPECT_TRUE(stayedOpen) << "the answer is awaited";
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

TEST_F(RegistrationTest, BarTypedIntoAFieldIsSentFullWidth) {
  // Every ASCII bar typed into a box goes out as the full-width bar, so only the separators are
  // ASCII bars and the request keeps exactly five fields. For example, "1|2" is sent as "1｜2".
  Submit({"1|2", "1|2", "1|", "|", "a|b|c"});
  ASSERT_EQ(client->sent.size(), 1u);
  EXPECT_EQ(client->sent[0], runtime.ToGbk("注册|1｜2|1｜|｜|a｜b｜c"));
  EXPECT_EQ(runtime.ToGbk("｜"), "\xA3\xFC");
}

TEST_F(RegistrationTest, RefusedConnectionShowsTheFailureAndClosesWithoutSending) {
  // A refused connect shows the failure box and closes the window without sending anything.
  Submit(Boxes{}, {}, /*connects=*/false);
  EXPECT_EQ(runtime.messageBoxes, std::vector<MessageBoxCall>{kFailed});
  EXPECT_FALSE(stayedOpen);
  EXPECT_TRUE(client->sent.empty());
}

TEST_F(RegistrationTest, UnusableServerAddressCountsAsARefusedConnection) {
  // A missing port, an empty port, a non-numeric port and a port above 65535 are all turned down
  // before any connect, and show the same failure as a refused connection.
  for (const char* address : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:port", "127.0.0.1:70000"}) {
    SCOPED_TRACE(address);
    runtime.registrationAddress = address;
    runtime.messageBoxes.clear();
    Submit(Boxes{});
    EXPECT_EQ(runtime.messageBoxes, std::vector<MessageBoxCall>{kFailed});
    EXPECT_TRUE(client->connects.empty());
  }
}

TEST_F(RegistrationTest, SecondPressWhileTheAnswerIsAwaitedDoesNothing) {
  // Both extra presses fall while the answer is still awaited, so they neither connect nor send
  // again.
  Submit(Boxes{}, [](FakeWindow& w) {
    w.Click("按钮2");
    w.Click("按钮2");
  });
  EXPECT_EQ(client->connects.size(), 1u);
  EXPECT_EQ(client->sent.size(), 1u);
  EXPECT_TRUE(runtime.messageBoxes.empty());
}

// One answer as the server sends it: the arrivals in order, then whether it
// closes the connection.
struct Answer {
  const char* what;
  std::vector<std::string> arrivals;
  bool closes;
  // When set, the window must have closed after showing exactly this box and disconnecting once.
  std::optional<MessageBoxCall> shown;  // none: still waiting, window open
};

// One piece per byte; for example "ok|" plus the four-byte success field gives 7 pieces.
std::vector<std::string> OneBytePieces(const std::string& bytes) {
  std::vector<std::string> pieces;
  for (char c : bytes) pieces.emplace_back(1, c);
  return pieces;
}

// The outcome is decided as soon as the second field is complete: ended by a bar, a zero byte or
// the peer closing. The first field is ignored. The success field gives kSubmitted and any other
// non-empty field gives kExists. An empty field, no bar before the close, or more than 4 KiB
// without a decision gives kFailed. For example, 41 pieces of 100 bytes make 4100 bytes, which is
// over 4096.
TEST_F(RegistrationTest, AnswersDecideOnceTheSecondFieldIsComplete) {
  const std::string ok = "\xB3\xC9\xB9\xA6";  // 成功
  const std::string exists = "\xD2\xD1\xB4\xE6\xD4\xDA";  // 已存在
  const std::string trailBar = "\x81\x7C";  // 亅: a character whose second byte is "|"
  const Answer answers[] = {
      {"success, then close", {"ok|" + ok}, true, kSubmitted},
      {"success with more fields", {"ok|" + ok + "|x|y"}, false, kSubmitted},
      {"success whatever the first field", {"\xB4\xED|" + ok + "|"}, false, kSubmitted},
      {"already exists", {"err|" + exists}, true, kExists},
      {"another second field", {"x|" + ok + "!|"}, false, kExists},
      {"second field holding a GBK byte 0x7C", {"err|" + trailBar}, true, kExists},
      {"one-byte pieces ending in a bar", OneBytePieces("ok|" + ok + "|"), false, kSubmitted},
      {"one-byte pieces, then close", OneBytePieces("ok|" + ok), true, kSubmitted},
      {"a zero byte ends the answer", {std::string("ok|") + ok + std::string("\0junk", 5)}, false,
       kSubmitted},
      {"no bar, then close", {"ok"}, true, kFailed},
      {"bar only, then close", {"|"}, true, kFailed},
      {"empty second field", {"ok||"}, false, kFailed},
      {"more than 4 KiB without a second field", {"ok|" + std::string(5000, 'x')}, false,
       kFailed},
      {"more than 4 KiB, then close", {"ok|" + std::string(5000, 'x')}, true, kFailed},
      {"more than 4 KiB in small pieces", std::vector<std::string>(41, std::string(100, 'x')),
       false, kFailed},
      {"closing without a word", {}, true, kFailed},
      {"success still growing", {"ok|" + ok}, false, std::nullopt},
      {"never answering", {}, false, std::nullopt},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    runtime.messageBoxes.clear();
    Submit(Boxes{}, [&](FakeWindow& w) {
      // Each arrival is delivered as its own data event, in order, and the close comes only after
      // the last one.
      for (const std::string& bytes : answer.arrivals) w.ArriveData("客户1", bytes);
      if (answer.closes) w.ClosePeer("客户1");
    });
    if (answer.shown) {
      EXPECT_EQ(runtime.messageBoxes, std::vector<MessageBoxCall>{*answer.shown});
      // Every outcome closes the window; only an undecided answer leaves it open.
      EXPECT_FALSE(stayedOpen);
      EXPECT_EQ(client->disconnects, 1) << "closing the window ends the connection";
    } else {
      EXPECT_TRUE(runtime.messageBoxes.empty());
      EXPECT_TRUE(stayedOpen);
    }
  }
}

TEST_F(RegistrationTest, NothingAfterTheOutcomeShowsAnotherBox) {
  Submit(Boxes{}, [](FakeWindow& w) {
    // The first answer is already decided; the second answer and the close that follow must not
    // show anything more.
    w.ArriveData("客户1", "ok|\xB3\xC9\xB9\xA6|");
    w.ArriveData("客户1", "err|x|");
    w.ClosePeer("客户1");
  });
  EXPECT_EQ(runtime.messageBoxes, std::vector<MessageBoxCall>{kSubmitted});
}

TEST_F(RegistrationTest, EveryOpeningStartsEmptyAndAfresh) {
  // The answer "x" is non-empty and not the success field, so this opening ends with the exists
  // box and the window closes.
  Submit(Boxes{}, [](FakeWindow& w) { w.ArriveData("客户1", "ok|x|"); });
  // Opens the window once more without typing, only to check that the boxes start empty.
  runtime.onModal = [&](FakeWindow& w) {
    for (const char* box : {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5"}) {
      EXPECT_EQ(w.Any(box).Text(), "");
    }
  };
  runtime.ShowModal(RegistrationWindowForm(runtime));
  runtime.messageBoxes.clear();
  Submit(Boxes{});
  // client now points at the newest window's client, whose single connect shows that nothing
  // carried over from earlier openings.
  EXPECT_EQ(client->connects.size(), 1u) << "a new opening may send again";
}

}  // namespace
}  // namespace vel
