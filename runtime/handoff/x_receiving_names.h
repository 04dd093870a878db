// How a window that takes hand-offs in on a thread of its own tells senders
// so on X11. Its receiving connection selects kReceivingEventMask on the
// window, which Qt's own connection does not, and the window carries the
// property kReceivingMaskProperty (CARDINAL, that mask). A message sent with
// the mask reaches only the clients that selected it; one sent with no mask
// reaches only the window's creator, Qt, as before.
#pragma once

#include <xcb/xproto.h>

#include <cstdint>

namespace vel::handoff {

inline constexpr char kReceivingMaskProperty[] = "_VEL_HANDOFF_EVENT_MASK";
inline constexpr std::uint32_t kReceivingEventMask = XCB_EVENT_MASK_COLOR_MAP_CHANGE;

}  // namespace vel::handoff
