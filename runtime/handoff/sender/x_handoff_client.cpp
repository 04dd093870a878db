/*
 * Implements the sender's side of X on its own xcb connection. The constructor connects, takes the
 * default screen's root, interns the ping atoms and selects structure events on the root, so ping
 * answers reach this client. Lookup methods read window properties and walk the window tree. The
 * sending methods build 32-bit client messages. SendPing records the stamp and window that
 * IsPingAnswer matches later, so the ping must be sent before PollPingAnswer waits for its answer.
 */
#include "runtime/handoff/sender/x_handoff_client.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "runtime/handoff/x_receiving_names.h"
#include "runtime/shared/message_name.h"

namespace vel::handoff {
namespace {

// Windows nested deeper than eight levels below the root are never found.
constexpr int kMaxSearchDepth = 8;

template <class Reply>
struct Freed {
  Reply* reply;
  // Frees the reply at scope exit, even when it is null.
  ~Freed() { std::free(reply); }
};

timespec ToTimespec(Clock::duration wait) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  // 1.5 s gives {1, 500000000}.
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

XHandoffClient::XHandoffClient() {
  int screenNumber = 0;
  // A null name means $DISPLAY, and screenNumber receives that display's default screen.
  connection_ = xcb_connect(nullptr, &screenNumber);
  // On error, root_ stays 0, so Connected reports false.
  if (xcb_connection_has_error(connection_)) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Steps the iterator forward to the default screen.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return;
  root_ = screens.data->root;
  netWmName_ = Atom("_NET_WM_NAME", false);
  protocols_ = Atom("WM_PROTOCOLS", false);
  ping_ = Atom("_NET_WM_PING", false);
  // The answer to a ping goes to the root window, to the clients that listen
  // for its structure (Qt's choice; others send it for the substructure).
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

XHandoffClient::~XHandoffClient() { xcb_disconnect(connection_); }

bool XHandoffClient::Connected() const {
  // A failed setup leaves root_ at 0 even when the connection itself is fine.
  return xcb_connection_has_error(connection_) == 0 && root_ != 0;
}

xcb_atom_t XHandoffClient::Atom(const std::string& name, bool onlyIfExists) {
  // The atom name length is sent as 16 bits.
  if (name.empty() || name.size() > 0xFFFF) return XCB_ATOM_NONE;
  // With onlyIfExists, the reply is NONE when no client has interned the name;
  // RegisteredMessageType relies on this to tell whether any receiver registered.
  const auto cookie = xcb_intern_atom(connection_, onlyIfExists ? 1 : 0,
                                      static_cast<std::uint16_t>(name.size()), name.data());
  Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection_, cookie, nullptr)};
  return reply.reply != nullptr ? reply.reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string XHandoffClient::Property(xcb_window_t window, xcb_atom_t property) {
  constexpr std::uint32_t kLongs = 1024;  // titles longer than 4 KiB are not ours
  const auto cookie =
      xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongs);
  Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(connection_, cookie, nullptr)};
  // Only 8-bit properties are text; any other format reads as empty.
  if (reply.reply == nullptr || reply.reply->format != 8) return {};
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.reply));
  return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.reply)));
}

xcb_window_t XHandoffClient::FindWindowByTitle(const std::string& title) {
  return Connected() ? Search(root_, title, 0) : 0;
}

xcb_window_t XHandoffClient::Search(xcb_window_t window, const std::string& title, int depth) {
  // The root itself is never matched. _NET_WM_NAME is tried before WM_NAME, and both are compared
  // byte for byte.
  if (window != root_ &&
      (Property(window, netWmName_) == title || Property(window, XCB_ATOM_WM_NAME) == title)) {
    return window;
  }
  if (depth >= kMaxSearchDepth) return 0;
  Freed<xcb_query_tree_reply_t> tree{
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr)};
  if (tree.reply == nullptr) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.reply);
  const int count = xcb_query_tree_children_length(tree.reply);
  for (int i = 0; i < count; ++i) {
    // Depth first, the first match found wins.
    if (const xcb_window_t found = Search(children[i], title, depth + 1)) return found;
  }
  return 0;
}

std::int64_t XHandoffClient::WindowProcessId(xcb_window_t window) {
  // Looked up without creating the atom; if it is absent, no client has set a process id.
  const xcb_atom_t netWmPid = Atom("_NET_WM_PID", true);
  if (netWmPid == XCB_ATOM_NONE) return 0;
  // Asks for a single 32-bit CARDINAL.
  const auto cookie = xcb_get_property(connection_, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1);
  Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(connection_, cookie, nullptr)};
  if (reply.reply == nullptr || reply.reply->format != 32 ||
      xcb_get_property_value_length(reply.reply) != 4) {
    return 0;
  }
  std::uint32_t pid = 0;
  // memcpy avoids assuming the reply's alignment.
  std::memcpy(&pid, xcb_get_property_value(reply.reply), sizeof pid);
  return pid;
}

xcb_atom_t XHandoffClient::RegisteredMessageType(const std::string& gbkName) {
  return Connected() ? Atom(shared::FoldMessageName(gbkName), true) : xcb_atom_t{XCB_ATOM_NONE};
}

std::uint32_t XHandoffClient::ReceivingMask(xcb_window_t window) {
  const xcb_atom_t property = Atom(kReceivingMaskProperty, true);
  if (property == XCB_ATOM_NONE) return 0;
  // Both requests go out before either reply is awaited, so they take one round trip.
  const auto said = xcb_get_property(connection_, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
  const auto selected = xcb_get_window_attributes(connection_, window);
  Freed<xcb_get_property_reply_t> value{xcb_get_property_reply(connection_, said, nullptr)};
  Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(connection_, selected, nullptr)};
  if (value.reply == nullptr || value.reply->format != 32 ||
      xcb_get_property_value_length(value.reply) != 4 || attributes.reply == nullptr) {
    return 0;
  }
  std::uint32_t mask = 0;
  std::memcpy(&mask, xcb_get_property_value(value.reply), sizeof mask);
  // Only the known receiving mask counts, and only when clients select all of its bits on the
  // window, since all_event_masks is the union of every client's selection.
  const bool known = mask == kReceivingEventMask;
  return known && (attributes.reply->all_event_masks & mask) == mask ? mask : 0;
}

bool XHandoffClient::SendHandoff(xcb_window_t window, xcb_atom_t type, std::uint64_t descriptor,
                                 std::uint64_t headerAddress, std::uint32_t mask) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  // Descriptor 0x0000000100000002 puts 2 in word 0 and 1 in word 3; the header address fills words
  // 1 and 2, low word first, matching the receiver's Join.
  event.data.data32[0] = static_cast<std::uint32_t>(descriptor);
  event.data.data32[1] = static_cast<std::uint32_t>(headerAddress);
  event.data.data32[2] = static_cast<std::uint32_t>(headerAddress >> 32);
  event.data.data32[3] = static_cast<std::uint32_t>(descriptor >> 32);
  xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&event));
  // xcb_flush returns a positive value only when everything was written.
  return xcb_flush(connection_) > 0;
}

bool XHandoffClient::SendPing(xcb_window_t window, std::uint32_t mask) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = protocols_;
  // _NET_WM_PING carries the ping atom, a stamp and the window; the stamp here is a counter, so an
  // answer to an earlier ping no longer matches.
  event.data.data32[0] = ping_;
  event.data.data32[1] = ++pingStamp_;
  event.data.data32[2] = window;
  // IsPingAnswer compares against these, and PollPingAnswer waits on the flag.
  pingedWindow_ = window;
  pingAnswered_ = false;
  xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&event));
  return xcb_flush(connection_) > 0;
}

bool XHandoffClient::IsPingAnswer(const xcb_generic_event_t* event) const {
  // The 0x7F mask strips the sent-event bit, because ping answers arrive as sent events.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
  // All of type, atom, stamp and window must match the last ping sent.
  return message->format == 32 && message->type == protocols_ && message->data.data32[0] == ping_ &&
         message->data.data32[1] == pingStamp_ && message->data.data32[2] == pingedWindow_;
}

bool XHandoffClient::PollPingAnswer(Clock::duration wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  while (!pingAnswered_ && Connected()) {
    // Drains every queued event; anything that is not the answer is discarded.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      pingAnswered_ = pingAnswered_ || IsPingAnswer(event);
      std::free(event);
    }
    const Clock::duration left = deadline - Clock::now();
    if (pingAnswered_ || left <= Clock::duration::zero()) break;
    // Sleeps until the connection's socket is readable or the time is up, and the loop then drains
    // the new events; a broken connection ends the loop.
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    const timespec timeout = ToTimespec(left);
    ::ppoll(&fd, 1, &timeout, nullptr);
  }
  return pingAnswered_;
}

}  // namespace vel::handoff
