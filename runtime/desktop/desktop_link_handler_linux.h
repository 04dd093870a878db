// Which program the desktop opens links of a URL scheme with, found the way
// xdg-open finds it: the default handler of "x-scheme-handler/<scheme>" as
// xdg-mime names it. A link of a scheme without a handler is not opened by
// xdg-open's handler lookup but passed on to whatever browser it falls back on.
#pragma once

#include <string>
#include <string_view>

namespace vel::desktop {

// A letter, then letters, digits, "+", "-" and "." only.
bool IsUrlScheme(std::string_view scheme);

// The desktop file ID of the scheme's handler; empty when there is none, the
// scheme is no URL scheme, xdg-mime is missing, or it has not answered within
// timeoutMs (it is then ended).
std::string SchemeHandler(const std::string& scheme, int timeoutMs = 5000);

}  // namespace vel::desktop
