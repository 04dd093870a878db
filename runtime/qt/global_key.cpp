/*
 * Grabs one key combination on the X root window through Qt's own xcb connection and runs an
 * action when it is pressed. Set turns the runtime key code into a keysym, finds that keysym in
 * the server's keyboard map and grabs the key under all four lock states. A Filter in Qt's native
 * event stream then claims the key's events and owns the grab, ungrabbing it when destroyed.
 * Replacing the filter is what releases the previous key.
 */
#include "runtime/qt/global_key.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <optional>

#include "runtime/runtime_services.h"

namespace vel::qt {
namespace {

// Mod2 is taken as Num Lock. With Caps Lock it gives the four states in kLockStates, and each is
// grabbed because an X grab matches only an exact modifier state.
constexpr std::uint32_t kNumLockMask = XCB_MOD_MASK_2;
constexpr std::array<std::uint16_t, 4> kLockStates = {
    0, XCB_MOD_MASK_LOCK, kNumLockMask, XCB_MOD_MASK_LOCK | kNumLockMask};

xcb_connection_t* XConnection() {
  // Null when there is no application or it is not running on X11, and then Set fails.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The X key symbol of a key code of the runtime interface: letters, digits
// and F1 to F12; 0 for any other.
std::uint32_t KeySymbol(int key) {
  // Lower-case keysyms are used; the keysyms of 'a' to 'z' and of the digits equal their ASCII
  // codes.
  if (key >= 'A' && key <= 'Z') return static_cast<std::uint32_t>(key - 'A' + 'a');
  if (key >= '0' && key <= '9') return static_cast<std::uint32_t>(key);
  // 0xFFBE is F1's X keysym, and F2 to F12 follow it in order, so F3 gives 0xFFC0.
  if (key >= kKeyF1 && key < kKeyF1 + 12) return 0xFFBEu + static_cast<std::uint32_t>(key - kKeyF1);
  return 0;
}

std::optional<xcb_keycode_t> KeyCodeOf(xcb_connection_t* connection, std::uint32_t symbol) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
      nullptr);
  if (reply == nullptr) return std::nullopt;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
  const int perCode = reply->keysyms_per_keycode;
  std::optional<xcb_keycode_t> found;
  // The first key code that carries the symbol in any column wins, whether that column is plain or
  // shifted.
  for (int code = 0; code < count && !found; ++code) {
    for (int column = 0; column < perCode; ++column) {
      if (symbols[code * perCode + column] == symbol) {
        found = static_cast<xcb_keycode_t>(first + code);
        break;
      }
    }
  }
  std::free(reply);
  return found;
}

std::uint16_t XModifiers(int modifiers) {
  std::uint16_t mask = 0;
  if (modifiers & kModifierControl) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kModifierShift) mask |= XCB_MOD_MASK_SHIFT;
  // Alt is taken as Mod1.
  if (modifiers & kModifierAlt) mask |= XCB_MOD_MASK_1;
  return mask;
}

struct Grab {
  xcb_keycode_t code = 0;
  std::uint16_t modifiers = 0;
};

void Ungrab(xcb_connection_t* connection, const Grab& grab) {
  for (std::uint16_t lock : kLockStates) {
    xcb_ungrab_key(connection, grab.code, RootWindow(connection), grab.modifiers | lock);
  }
  xcb_flush(connection);
}

// Every lock state grabbed, or none: a refusal of one undoes the others.
bool GrabAll(xcb_connection_t* connection, const Grab& grab) {
  bool refused = false;
  for (std::uint16_t lock : kLockStates) {
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, RootWindow(connection),
                                         grab.modifiers | lock, grab.code, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC));
    if (error != nullptr) {
      refused = true;
      std::free(error);
    }
  }
  // Ungrabbing all four also drops the lock states whose grabs succeeded.
  if (refused) Ungrab(connection, grab);
  return !refused;
}

}  // namespace

class GlobalKey::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(xcb_connection_t* connection, Grab grab, std::function<void()> action)
      : connection_(connection), grab_(grab), action_(std::move(action)) {
    // Installed at construction and removed at destruction, so the filter and its grab live and
    // die together.
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Filter() override {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    Ungrab(connection_, grab_);
  }

  bool Holds(const Grab& grab) const {
    return grab.code == grab_.code && grab.modifiers == grab_.modifiers;
  }
  void SetAction(std::function<void()> action) { action_ = std::move(action); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // Qt's xcb platform tags its events with this name; any other event passes through.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Press and release events share one layout.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Only events with the grabbed code that are delivered to the root are claimed; returning true
    // keeps them from Qt.
    if (key->detail != grab_.code || key->event != RootWindow(connection_)) return false;
    if (type == XCB_KEY_RELEASE) {
      held_ = false;
      lastRelease_ = key->time;
      // Releases are claimed whatever the modifier state; they only end the hold and record the
      // time.
      return true;
    }
    // Caps Lock and Num Lock are ignored, to match the four grabbed states.
    const std::uint16_t modifiers = key->state & ~(XCB_MOD_MASK_LOCK | kNumLockMask);
    if (modifiers != grab_.modifiers) return false;
    // A key held down repeats: as presses alone, or as a release and a press
    // of the same moment. Only the first press acts.
    const bool repeat = held_ || key->time == lastRelease_;
    held_ = true;
    if (!repeat && action_) action_();
    return true;
  }

 private:
  xcb_connection_t* connection_;
  Grab grab_;
  std::function<void()> action_;
  bool held_ = false;
  xcb_timestamp_t lastRelease_ = 0;
};

GlobalKey::GlobalKey() = default;
GlobalKey::~GlobalKey() = default;

bool GlobalKey::Set(int key, int modifiers, std::function<void()> action) {
  xcb_connection_t* connection = XConnection();
  const std::uint32_t symbol = KeySymbol(key);
  if (connection == nullptr || symbol == 0) return false;
  const std::optional<xcb_keycode_t> code = KeyCodeOf(connection, symbol);
  if (!code) return false;
  const Grab grab{*code, XModifiers(modifiers)};
  // Same key and modifiers: the grab stays, and only the action changes.
  if (filter_ && filter_->Holds(grab)) {
    filter_->SetAction(std::move(action));
    return true;
  }
  // The new key first: refused, the old one stays.
  if (!GrabAll(connection, grab)) return false;
  // The assignment destroys the old filter after the new one is installed, and that ungrabs the
  // old key.
  filter_ = std::make_unique<Filter>(connection, grab, std::move(action));
  return true;
}

}  // namespace vel::qt
