// Hand-offs into vel's MainWindow while the window is busy: the sender has
// its acknowledgement before the address box shows the handed address, and
// addresses that open tabs are acknowledged before the window is free again,
// then open in the order they came.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "browser/program.h"
#include "runtime/handoff/sender/handoff_exchange.h"
#include "runtime/handoff/sender/outgoing_handoff.h"
#include "runtime/handoff/sender/x_handoff_client.h"
#include "runtime/text/gbk_text.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;
namespace {

// Notes, at each paint of a widget, whether the sender had its byte by then.
class PaintWatch : public QObject {
 public:
  PaintWatch(QLineEdit* box, const QString& awaited, const handoff::OutgoingHandoff& sent)
      : box_(box), awaited_(awaited), sent_(sent) {
    box_->installEventFilter(this);
  }
  ~PaintWatch() override { box_->removeEventFilter(this); }
  bool Painted() const { return painted_; }
  bool AcknowledgedFirst() const { return acknowledgedFirst_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && box_->text() == awaited_) {
      painted_ = true;
      acknowledgedFirst_ = sent_.Acknowledged();
    }
    return false;
  }

 private:
  QLineEdit* box_;
  QString awaited_;
  const handoff::OutgoingHandoff& sent_;
  bool painted_ = false;
  bool acknowledgedFirst_ = false;
};

class HandoffReceiptTest : public WebTest {
 protected:
  // The main window as a sender finds it: its X window and message type.
  ::testing::AssertionResult FindMainWindow() {
    if (!x_.Connected()) return ::testing::AssertionFailure() << "no X connection";
    window_ = x_.FindWindowByTitle(kMainWindowTitle);
    type_ = x_.RegisteredMessageType(text::Utf8ToGbk(kMainWindowTitle));
    if (window_ == 0 || type_ == XCB_ATOM_NONE) {
      return ::testing::AssertionFailure() << "the main window or its message type is missing";
    }
    return ::testing::AssertionSuccess();
  }

  handoff::XHandoffClient x_;
  xcb_window_t window_ = 0;
  xcb_atom_t type_ = XCB_ATOM_NONE;
};

TEST_F(HandoffReceiptTest, ABusyMainWindowAcknowledgesBeforeTheAddressBoxRepaints) {
  MainWindowHarness h;
  ASSERT_TRUE(FindMainWindow());

  const std::string address = "   ";  // opens no tab; the box shows it as handed
  handoff::OutgoingHandoff sent(address);
  const std::optional<std::uint64_t> descriptor =
      handoff::SenderDescriptor(::getpid(), sent.Header().size());
  ASSERT_TRUE(descriptor);
  PaintWatch watch(h.AddressBox(), QString::fromStdString(address), sent);

  // The window is busy with a long piece of work when the message arrives.
  QTimer::singleShot(0, [] {
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 300) {
    }
  });
  std::atomic<bool> handled = false;
  std::thread sender([&] {
    handled = handoff::Exchange(x_, window_, type_, *descriptor, sent, std::chrono::seconds(20))
                  .handled;
  });
  const bool shown = WaitUntil([&] { return handled.load() && watch.Painted(); });
  sender.join();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(watch.AcknowledgedFirst());
  EXPECT_EQ(h.AddressText(), address);
}

TEST_F(HandoffReceiptTest, HandOffsIntoABusyMainWindowAreAcknowledgedAtOnceAndOpenInOrderLater) {
  MainWindowHarness h;
  ASSERT_TRUE(FindMainWindow());
  const int tabs = h.Strip().Count();
  const std::string before = h.AddressText();
  const std::string first = Url("/page1.html"), second = Url("/page2.html");
  handoff::OutgoingHandoff one(first), two(second);

  // The window stays busy until both senders have returned.
  bool acknowledged = false;
  std::string addressWhileBusy;
  QTimer::singleShot(0, [&] {
    std::thread senders([&] {
      bool both = true;
      for (handoff::OutgoingHandoff* sent : {&one, &two}) {
        const auto descriptor = handoff::SenderDescriptor(::getpid(), sent->Header().size());
        both = both && descriptor &&
               handoff::Exchange(x_, window_, type_, *descriptor, *sent, std::chrono::seconds(20))
                   .acknowledged;
      }
      acknowledged = both;
    });
    senders.join();
    addressWhileBusy = h.AddressText();
  });
  ASSERT_TRUE(
      WaitUntil([&] { return h.Strip().Count() == tabs + 2 && h.AddressText() == second; }));
  EXPECT_TRUE(acknowledged);
  EXPECT_EQ(addressWhileBusy, before);
  EXPECT_TRUE(h.WaitForLocation(h.BrowserOfTab(tabs), first));
  EXPECT_TRUE(h.WaitForLocation(h.BrowserOfTab(tabs + 1), second));
}

}  // namespace
}  // namespace vel::qt::testing
