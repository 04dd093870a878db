/*
 * Implements the hand-off transport on X11 through Qt's own xcb connection. RegisterHandoffMessage
 * turns a channel name into folded GBK, interns it as an atom and records the atom in a
 * process-wide set. Both the native event filter and the receiving thread accept only client
 * messages whose type is in that set. SubclassHandoffWindow attaches a HandoffEventFilter to the
 * Qt widget found by its native id, and it passes each matching 32-bit client message to the
 * procedure. SubclassHandoffWindowReceiving adds a HandoffReceiving thread only when Qt's
 * connection does not select the receiving mask on the window. OpenProcessMemory reads and writes
 * another process through process_vm_readv and process_vm_writev.
 */
#include "runtime/handoff/handoff_transport.h"

#include <QtGui/qguiapplication_platform.h>
#include <signal.h>
#include <sys/uio.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>

#include "runtime/handoff/x_receiving_names.h"
#include "runtime/handoff/x_receiving_thread.h"
#include "runtime/shared/message_name.h"
#include "runtime/text/gbk_text.h"

namespace vel::handoff {
namespace {

xcb_connection_t* XConnection() {
  // Null when there is no application or it does not run on X11, and then registration and
  // subclassing fail.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Message types handed out by RegisterHandoffMessage in this process; the
// receiving threads look them up too.
class RegisteredTypeSet {
 public:
  void Add(std::uint32_t type) {
    std::lock_guard lock(mutex_);
    types_.insert(type);
  }
  bool Contains(std::uint32_t type) {
    std::lock_guard lock(mutex_);
    return types_.count(type) != 0;
  }

 private:
  // Guards types_, because Contains is called from receiving-thread callbacks while the
  // user-interface thread may register or filter.
  std::mutex mutex_;
  std::set<std::uint32_t> types_;
};

RegisteredTypeSet& RegisteredTypes() {
  // A function-local static is built on first use, and that first use may come from any thread.
  static RegisteredTypeSet types;
  return types;
}

std::uint64_t Join(std::uint32_t low, std::uint32_t high) {
  // The high word fills the upper 32 bits, so Join(0x10, 0x2) gives 0x0000000200000010.
  return static_cast<std::uint64_t>(high) << 32 | low;
}

// Sits in Qt's native event filters, first in line since it is installed
// last; owned by the window's widget, and removed from the application when
// the widget goes.
class HandoffEventFilter : public QObject, public QAbstractNativeEventFilter {
 public:
  HandoffEventFilter(QWidget& widget, WindowProcedure procedure)
      : QObject(&widget), window_(widget.internalWinId()), procedure_(std::move(procedure)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // Qt tags xcb events with this string, and any other event type passes through untouched.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking with 0x7F clears the bit the server sets on events delivered by SendEvent, so sent
    // hand-offs still match.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // The filter sees every event of the application, so it checks format 32 (data32 is read
    // below), its own window and a registered type.
    if (client->format != 32 || client->window != window_ ||
        !RegisteredTypes().Contains(client->type)) {
      return false;
    }
    const std::uint32_t* l = client->data.data32;
    // Words 0 and 3 rebuild wParam and words 1 and 2 rebuild lParam, which is the order the sender
    // splits its descriptor and header address into.
    procedure_(client->type, Join(l[0], l[3]), Join(l[1], l[2]));
    return false;  // Qt sees the event as it arrived
  }

 private:
  WId window_;
  WindowProcedure procedure_;
};

// Takes a window's hand-offs in on an XReceivingThread and delivers their
// payloads on the user-interface thread. Owned by the window's widget; it
// stops receiving when the window closes or the application quits, and
// drops the deliveries still pending then.
class HandoffReceiving : public QObject {
 public:
  // The receive procedure runs on the receiving thread, and its payload is queued back to this
  // object's thread, so deliver runs where the widget lives.
  HandoffReceiving(QWidget& widget, ReceivingProcedure receive, DeliveringProcedure deliver)
      : QObject(&widget), deliver_(std::move(deliver)) {
    // Watches the widget's own events so that a Close stops receiving.
    widget.installEventFilter(this);
    // Stops the thread before the application tears down.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { Stop(); });
    thread_ = XReceivingThread::Start(
        static_cast<xcb_window_t>(widget.internalWinId()),
        [](std::uint32_t type) { return RegisteredTypes().Contains(type); },
        [this, receive = std::move(receive)](std::uint32_t type, std::uint64_t wParam,
                                             std::uint64_t lParam) {
          // Nothing is queued when receive yields no payload.
          std::optional<std::string> payload = receive(type, wParam, lParam);
          if (!payload) return;
          // QueuedConnection posts the call to this object's thread; the payload is moved into the
          // lambda so it outlives the receiving callback.
          QMetaObject::invokeMethod(
              this, [this, type, payload = std::move(*payload)] { Deliver(type, payload); },
              Qt::QueuedConnection);
        });
  }
  ~HandoffReceiving() override { Stop(); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Returning false lets the close proceed as usual.
    if (event->type() == QEvent::Close) Stop();
    return false;
  }

 private:
  // Calling this again is harmless, because resetting an empty pointer does nothing.
  void Stop() {
    thread_.reset();
    // Setting this makes Deliver drop the calls that were queued before the stop and run later.
    stopped_ = true;
  }
  void Deliver(std::uint32_t type, const std::string& payload) {
    if (!stopped_) deliver_(type, payload);
  }

  DeliveringProcedure deliver_;
  std::unique_ptr<XReceivingThread> thread_;
  bool stopped_ = false;
};

// Whether Qt's own connection selects these events on the window; then it
// would see the messages sent for the receiving thread as well.
bool QtSelects(xcb_connection_t* connection, xcb_window_t window, std::uint32_t mask) {
  // A failed query yields a null reply, which counts as selecting, so no receiving thread is added
  // then.
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr);
  const bool selects = reply == nullptr || (reply->your_event_mask & mask) != 0;
  std::free(reply);
  return selects;
}

class ProcessVmMemory : public ProcessMemory {
 public:
  explicit ProcessVmMemory(pid_t processId) : processId_(processId) {}

  std::optional<std::string> Read(std::uint64_t address, std::size_t size) override {
    std::string bytes(size, '\0');
    // A zero size returns the empty string without a system call.
    if (size == 0) return bytes;
    iovec local{bytes.data(), size};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), size};
    const ssize_t done = ::process_vm_readv(processId_, &local, 1, &remote, 1, 0);
    // A short transfer counts as failure, just like an error.
    if (done < 0 || static_cast<std::size_t>(done) != size) return std::nullopt;
    return bytes;
  }

  bool Write(std::uint64_t address, const std::string& bytes) override {
    if (bytes.empty()) return true;
    // The copy gives iovec the writable pointer it takes, because bytes is const.
    std::string copy = bytes;
    iovec local{copy.data(), copy.size()};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), copy.size()};
    const ssize_t done = ::process_vm_writev(processId_, &local, 1, &remote, 1, 0);
    return done >= 0 && static_cast<std::size_t>(done) == copy.size();
  }

 private:
  pid_t processId_;
};

}  // namespace

std::uint32_t RegisterHandoffMessage(const std::string& utf8Name) {
  xcb_connection_t* connection = XConnection();
  // The sender's RegisteredMessageType folds the same GBK bytes, so both sides reach the same atom
  // name.
  const std::string name = shared::FoldMessageName(text::Utf8ToGbk(utf8Name));
  // xcb_intern_atom takes a 16-bit length, so longer names are refused.
  if (connection == nullptr || name.empty() || name.size() > 0xFFFF) return 0;
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
  std::free(reply);
  // A failed intern gives 0, which is returned but never recorded.
  if (atom != 0) RegisteredTypes().Add(atom);
  return atom;
}

bool SubclassHandoffWindow(std::uint64_t windowHandle, WindowProcedure procedure) {
  if (XConnection() == nullptr || !procedure || windowHandle == 0) return false;
  // Maps the native id to a widget only for windows this process created through Qt.
  QWidget* window = QWidget::find(static_cast<WId>(windowHandle));
  if (window == nullptr) return false;  // not a window of this process
  auto* filter = new HandoffEventFilter(*window, std::move(procedure));
  // Installed last, it is consulted first; the widget owns it.
  QCoreApplication::instance()->installNativeEventFilter(filter);
  return true;
}

bool SubclassHandoffWindowReceiving(std::uint64_t windowHandle, ReceivingProcedure receive,
                                    DeliveringProcedure deliver) {
  // The combined procedure copies receive and deliver here, because both are moved again below.
  if (!receive || !deliver ||
      !SubclassHandoffWindow(windowHandle, ReceiveThenDeliver(receive, deliver))) {
    return false;
  }
  // This cannot be null, because SubclassHandoffWindow just found the same widget.
  QWidget* window = QWidget::find(static_cast<WId>(windowHandle));
  // When Qt itself selects the mask, messages sent with it already reach the filter, and a thread
  // would handle them a second time.
  if (!QtSelects(XConnection(), static_cast<xcb_window_t>(windowHandle), kReceivingEventMask)) {
    new HandoffReceiving(*window, std::move(receive), std::move(deliver));
  }
  return true;
}

std::unique_ptr<ProcessMemory> OpenProcessMemory(std::int64_t processId) {
  // pid_t is an int, so larger ids are refused.
  if (processId <= 0 || processId > INT_MAX) return nullptr;
  const auto pid = static_cast<pid_t>(processId);
  // Signal 0 only probes the process. Only ESRCH rejects it, so a process that exists but cannot
  // be signalled still gets an object, and its reads may fail later.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return nullptr;
  return std::make_unique<ProcessVmMemory>(pid);
}

}  // namespace vel::handoff
