// Handing a link to the desktop through the HTML view 超文本浏览框1, which
// passes it to the program the desktop has for the link's scheme.
#pragma once

#include <string>

#include "main_window/main_window.h"

namespace vel {

inline constexpr const char* kNoLinkHandlerText = "未找到可以打开此链接的程序";

// The link's scheme in lower case ("tencent" of "tencent://..."); empty when
// the link does not start with one.
std::string LinkScheme(const std::string& link);

// A link of a scheme other than http and https goes to the desktop only when
// the desktop has a program for that scheme; else the user is told so, since
// the desktop would pass it to whatever it falls back on.
void HandLinkToDesktop(main_window::Context& m, const std::string& link);

}  // namespace vel
