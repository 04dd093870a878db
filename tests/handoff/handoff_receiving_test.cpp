// Hand-offs taken in on the Qt runtime's receiving thread: a sender that
// finds the window's receiving mask is answered while the user-interface
// thread is busy, and the payloads are delivered there afterwards, in order
// and once each; a sender without the mask still reaches the window through
// Qt; closing the window ends the thread.
#include <gtest/gtest.h>

#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/handoff/sender/x_handoff_client.h"
#include "runtime/handoff/x_receiving_names.h"
#include "runtime/qt/qt_runtime.h"
#include "tests/support/event_wait.h"

namespace vel::qt {
using vel::testing::DrainEvents;
using vel::testing::kEventBound;
using vel::testing::WaitUntil;

namespace {

constexpr const char* kChannel = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1";
constexpr std::uint64_t kRefused = 99;  // the receiving part gives nothing for it

// What the two parts of the procedure saw, from whichever thread.
struct Log {
  struct Receipt {
    std::uint64_t wParam = 0;
    bool onMainThread = false;
    bool operator==(const Receipt&) const = default;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Receipt> received;
  std::vector<std::string> delivered;  // the user-interface thread's alone

  bool WaitForReceipts(std::size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kEventBound, [&] { return received.size() >= count; });
  }
  std::vector<Receipt> Received() {
    std::lock_guard lock(mutex);
    return received;
  }
};

class HandoffReceivingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { runtime = new QtRuntime("vel"); }
  static void TearDownTestSuite() {
    delete runtime;
    runtime = nullptr;
  }

  void SetUp() override {
    FormDef form;
    form.name = "MainWindow";
    form.caption = kChannel;
    form.rect = {60, 60, 320, 200};
    window = &runtime->LoadStartWindow(form);
    handle = static_cast<xcb_window_t>(window->NativeHandle());
    type = runtime->RegisterWindowMessage(kChannel);
    const std::thread::id mainThread = std::this_thread::get_id();
    ASSERT_TRUE(runtime->SubclassWindowReceiving(
        *window,
        [log = log, mainThread](std::uint32_t, std::uint64_t wParam,
                                std::uint64_t) -> std::optional<std::string> {
          {
            std::lock_guard lock(log->mutex);
            log->received.push_back({wParam, std::this_thread::get_id() == mainThread});
          }
          log->changed.notify_all();
          if (wParam == kRefused) return std::nullopt;
          return "payload " + std::to_string(wParam);
        },
        [log = log](std::uint32_t, const std::string& payload) {
          log->delivered.push_back(payload);
        }));
    ASSERT_TRUE(x.Connected());
  }

  // Hand-offs and a ping behind them, all sent with the receiving mask; true
  // once the ping's answer came, which needs nothing of the user-interface
  // thread.
  bool HandOffAndWait(std::initializer_list<std::uint64_t> descriptors) {
    const std::uint32_t mask = handoff::kReceivingEventMask;
    for (const std::uint64_t descriptor : descriptors) {
      x.SendHandoff(handle, type, descriptor, 0, mask);
    }
    return x.SendPing(handle, mask) && x.PollPingAnswer(kEventBound);
  }

  static inline QtRuntime* runtime = nullptr;
  Window* window = nullptr;
  xcb_window_t handle = 0;
  std::uint32_t type = 0;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  handoff::XHandoffClient x;
};

TEST_F(HandoffReceivingTest, ABusyWindowTakesHandOffsInAtOnceAndDeliversThemInOrderAfterwards) {
  ASSERT_EQ(x.ReceivingMask(handle), handoff::kReceivingEventMask);
  bool answeredWhileBusy = false;
  std::size_t deliveredWhileBusy = 99;
  // The user-interface thread is busy until the receiving thread has
  // answered the ping behind the messages.
  QTimer::singleShot(0, [&] {
    answeredWhileBusy = HandOffAndWait({11, 12, 13});
    deliveredWhileBusy = log->delivered.size();
  });
  ASSERT_TRUE(WaitUntil([&] { return log->delivered.size() >= 3; }));
  DrainEvents();
  EXPECT_TRUE(answeredWhileBusy);
  EXPECT_EQ(deliveredWhileBusy, 0u);
  using Receipt = Log::Receipt;
  EXPECT_EQ(log->Received(), (std::vector<Receipt>{{11, false}, {12, false}, {13, false}}));
  EXPECT_EQ(log->delivered, (std::vector<std::string>{"payload 11", "payload 12", "payload 13"}));
}

TEST_F(HandoffReceivingTest, AMessageSentWithoutTheMaskReachesTheWindowThroughQtOnce) {
  ASSERT_TRUE(x.SendHandoff(handle, type, 21, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return !log->delivered.empty(); }));
  DrainEvents();
  using Receipt = Log::Receipt;
  EXPECT_EQ(log->Received(), (std::vector<Receipt>{{21, true}}));
  EXPECT_EQ(log->delivered, std::vector<std::string>{"payload 21"});
}

TEST_F(HandoffReceivingTest, WhatTheReceivingPartRefusesIsNotDelivered) {
  ASSERT_TRUE(HandOffAndWait({kRefused, 31}));
  ASSERT_TRUE(WaitUntil([&] { return !log->delivered.empty(); }));
  DrainEvents();
  EXPECT_EQ(log->Received().size(), 2u);
  EXPECT_EQ(log->delivered, std::vector<std::string>{"payload 31"});
}

TEST_F(HandoffReceivingTest, ClosingTheWindowEndsTheThreadAndDropsPendingDeliveries) {
  ASSERT_EQ(x.ReceivingMask(handle), handoff::kReceivingEventMask);
  bool received = false;
  std::uint32_t maskAfterClose = 1;
  QTimer::singleShot(0, [&] {
    received = HandOffAndWait({41}) && log->WaitForReceipts(1);
    window->Close();  // returns once the thread has ended
    maskAfterClose = x.ReceivingMask(handle);
  });
  ASSERT_TRUE(WaitUntil([&] { return maskAfterClose != 1; }));
  DrainEvents();
  EXPECT_TRUE(received);
  EXPECT_EQ(maskAfterClose, 0u);  // senders go back to sending without a mask
  EXPECT_TRUE(log->delivered.empty());
}

}  // namespace
}  // namespace vel::qt
