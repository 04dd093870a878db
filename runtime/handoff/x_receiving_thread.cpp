/*
 * Runs a second X connection on its own thread so that hand-off ClientMessages sent to one window
 * are handled even while the Qt thread is busy. Start connects, and Prepare selects the receiving
 * mask and then publishes the property; only after both succeed is the thread started in Run. Run
 * drains queued events into Handle, which either answers a window manager ping or passes the
 * joined parameters to the handler, and then sleeps in poll on the X socket and an eventfd. The
 * destructor wakes and joins the thread before it deletes the property and disconnects.
 */
#include "runtime/handoff/x_receiving_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/handoff/x_receiving_names.h"

namespace vel::handoff {
namespace {

// Frees an XCB reply when it leaves scope; a null reply is harmless because free ignores null.
template <class Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
};

// Interns with only_if_exists 0, so a missing atom is created; a failed request gives
// XCB_ATOM_NONE, which Prepare treats as failure.
xcb_atom_t Intern(xcb_connection_t* connection, std::string_view name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
  return reply.reply != nullptr ? reply.reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Example: low 0x5 and high 0x1 give 0x100000005.
std::uint64_t Join(std::uint32_t low, std::uint32_t high) {
  return static_cast<std::uint64_t>(high) << 32 | low;
}

}  // namespace

std::unique_ptr<XReceivingThread> XReceivingThread::Start(xcb_window_t window, TypeFilter isHandoff,
                                                          Handler handler) {
  // xcb_connect returns a connection object even when it fails, and Prepare detects that through
  // xcb_connection_has_error.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::unique_ptr<XReceivingThread> receiving(
      new XReceivingThread(connection, window, std::move(isHandoff), std::move(handler)));
  // On failure the unique_ptr destroys the object here, before any thread exists, so the
  // destructor has nothing to join.
  if (!receiving->Prepare()) return nullptr;
  // The thread holds a raw pointer; the destructor joins it before any member goes away.
  receiving->thread_ = std::thread([self = receiving.get()] { self->Run(); });
  return receiving;
}

XReceivingThread::XReceivingThread(xcb_connection_t* connection, xcb_window_t window,
                                   TypeFilter isHandoff, Handler handler)
    : connection_(connection),
      window_(window),
      isHandoff_(std::move(isHandoff)),
      handler_(std::move(handler)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

XReceivingThread::~XReceivingThread() {
  if (thread_.joinable()) {
    // Set before the write, so that the woken thread sees it when it checks again.
    stopping_ = true;
    const std::uint64_t one = 1;
    // The eventfd is never read, so after one write poll keeps returning at once until Run exits.
    while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  // Skipped when Prepare never got as far as storing the property, or when the connection has
  // broken.
  if (property_ != XCB_ATOM_NONE && xcb_connection_has_error(connection_) == 0) {
    xcb_delete_property(connection_, window_, property_);
    // A round trip: the server has removed the property when this returns.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  xcb_disconnect(connection_);
  if (wake_ >= 0) ::close(wake_);
}

// Selects the mask, then sets the property: a sender that sees the property
// finds the mask selected.
bool XReceivingThread::Prepare() {
  // A failed eventfd leaves wake_ at -1, and a failed connect leaves the connection in an error
  // state; either one makes Start return nothing.
  if (wake_ < 0 || xcb_connection_has_error(connection_) != 0) return false;
  Freed<xcb_get_geometry_reply_t> geometry{
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr)};
  // A null reply means the window does not exist; the reply also supplies the root that AnswerPing
  // needs.
  if (geometry.reply == nullptr) return false;
  root_ = geometry.reply->root;
  protocols_ = Intern(connection_, "WM_PROTOCOLS");
  ping_ = Intern(connection_, "_NET_WM_PING");
  const xcb_atom_t property = Intern(connection_, kReceivingMaskProperty);
  if (protocols_ == XCB_ATOM_NONE || ping_ == XCB_ATOM_NONE || property == XCB_ATOM_NONE) {
    return false;
  }
  const std::uint32_t mask = kReceivingEventMask;
  const xcb_void_cookie_t selected =
      xcb_change_window_attributes_checked(connection_, window_, XCB_CW_EVENT_MASK, &mask);
  // request_check waits for the server, so a refusal is known before the property announces the
  // mask.
  if (xcb_generic_error_t* error = xcb_request_check(connection_, selected)) {
    std::free(error);
    return false;
  }
  // Stored only now, so the destructor deletes the property only once this point has been reached.
  property_ = property;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property_, XCB_ATOM_CARDINAL, 32,
                      1, &mask);
  return xcb_flush(connection_) > 0;
}

void XReceivingThread::Run() {
  pollfd waits[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
  while (!stopping_) {
    // xcb may already have read events into its queue, where poll on the socket cannot see them,
    // so the queue is drained before each wait.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      // The 0x80 bit marks events sent with SendEvent, so it is masked off before the type is
      // compared.
      if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        Handle(*reinterpret_cast<const xcb_client_message_event_t*>(event));
      }
      std::free(event);
    }
    // A broken connection ends the thread just as stopping does, and the handler is not called
    // again.
    if (stopping_ || xcb_connection_has_error(connection_) != 0) return;
    ::poll(waits, 2, -1);
  }
}

void XReceivingThread::Handle(const xcb_client_message_event_t& message) {
  // Messages in 8- or 16-bit format, or aimed at another window, are ignored.
  if (message.format != 32 || message.window != window_) return;
  const std::uint32_t* l = message.data.data32;
  if (message.type == protocols_ && l[0] == ping_) {
    AnswerPing(message);
  } else if (isHandoff_(message.type)) {
    // wParam takes l[0] as its low half and l[3] as its high half, and lParam takes l[1] low and
    // l[2] high.
    handler_(message.type, Join(l[0], l[3]), Join(l[1], l[2]));
  }
}

// As a window manager expects the answer: the same message, sent to the root.
void XReceivingThread::AnswerPing(xcb_client_message_event_t message) {
  // The message is a copy taken by value; this clears the sent bit it arrived with before it goes
  // back out.
  message.response_type = XCB_CLIENT_MESSAGE;
  message.window = root_;
  xcb_send_event(connection_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

}  // namespace vel::handoff
