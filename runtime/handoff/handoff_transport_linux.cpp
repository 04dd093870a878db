#include "runtime/handoff/handoff_transport.h"

#include <QtGui/qguiapplication_platform.h>
#include <signal.h>
#include <sys/uio.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "runtime/shared/message_name.h"
#include "runtime/text/gbk_text.h"

namespace vel::handoff {
namespace {

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Message types handed out by RegisterHandoffMessage in this process.
std::set<std::uint32_t>& RegisteredTypes() {
  static std::set<std::uint32_t> types;
  return types;
}

std::uint64_t Join(std::uint32_t low, std::uint32_t high) {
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
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->window != window_ ||
        RegisteredTypes().count(client->type) == 0) {
      return false;
    }
    const std::uint32_t* l = client->data.data32;
    procedure_(client->type, Join(l[0], l[3]), Join(l[1], l[2]));
    return false;  // Qt sees the event as it arrived
  }

 private:
  WId window_;
  WindowProcedure procedure_;
};

class ProcessVmMemory : public ProcessMemory {
 public:
  explicit ProcessVmMemory(pid_t processId) : processId_(processId) {}

  std::optional<std::string> Read(std::uint64_t address, std::size_t size) override {
    std::string bytes(size, '\0');
    if (size == 0) return bytes;
    iovec local{bytes.data(), size};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), size};
    const ssize_t done = ::process_vm_readv(processId_, &local, 1, &remote, 1, 0);
    if (done < 0 || static_cast<std::size_t>(done) != size) return std::nullopt;
    return bytes;
  }

  bool Write(std::uint64_t address, const std::string& bytes) override {
    if (bytes.empty()) return true;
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
  const std::string name = shared::FoldMessageName(text::Utf8ToGbk(utf8Name));
  if (connection == nullptr || name.empty() || name.size() > 0xFFFF) return 0;
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
  std::free(reply);
  if (atom != 0) RegisteredTypes().insert(atom);
  return atom;
}

bool SubclassHandoffWindow(std::uint64_t windowHandle, WindowProcedure procedure) {
  if (XConnection() == nullptr || !procedure || windowHandle == 0) return false;
  QWidget* window = QWidget::find(static_cast<WId>(windowHandle));
  if (window == nullptr) return false;  // not a window of this process
  auto* filter = new HandoffEventFilter(*window, std::move(procedure));
  QCoreApplication::instance()->installNativeEventFilter(filter);
  return true;
}

std::unique_ptr<ProcessMemory> OpenProcessMemory(std::int64_t processId) {
  if (processId <= 0 || processId > INT_MAX) return nullptr;
  const auto pid = static_cast<pid_t>(processId);
  if (::kill(pid, 0) != 0 && errno == ESRCH) return nullptr;
  return std::make_unique<ProcessVmMemory>(pid);
}

}  // namespace vel::handoff
