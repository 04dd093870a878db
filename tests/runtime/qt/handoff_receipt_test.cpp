// A hand-off into vel's MainWindow while the window is busy: the sender has
// its acknowledgement before the address box shows the handed address.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <unistd.h>

#include <atomic>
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

class HandoffReceiptTest : public WebTest {};

TEST_F(HandoffReceiptTest, ABusyMainWindowAcknowledgesBeforeTheAddressBoxRepaints) {
  MainWindowHarness h;
  handoff::XHandoffClient x;
  ASSERT_TRUE(x.Connected());
  const xcb_window_t window = x.FindWindowByTitle(kMainWindowTitle);
  const xcb_atom_t type = x.RegisteredMessageType(text::Utf8ToGbk(kMainWindowTitle));
  ASSERT_NE(window, 0u);
  ASSERT_NE(type, static_cast<xcb_atom_t>(XCB_ATOM_NONE));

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
    handled = handoff::Exchange(x, window, type, *descriptor, sent, std::chrono::seconds(20))
                  .handled;
  });
  const bool shown = WaitUntil([&] { return handled.load() && watch.Painted(); });
  sender.join();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(watch.AcknowledgedFirst());
  EXPECT_EQ(h.AddressText(), address);
}

}  // namespace
}  // namespace vel::qt::testing
