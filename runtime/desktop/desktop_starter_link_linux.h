// A second name for the program, at a path without blanks that a desktop
// entry's Exec line can name bare: xdg-utils takes the first word of an Exec
// line without its quotes, so a program in a folder whose path has blanks is
// found only under such a name.
#pragma once

#include <string>

namespace vel::desktop {

// The file name of the link in its folder ($XDG_DATA_HOME/vel).
inline constexpr const char* kStarterLinkName = "vel-browser";

// Makes linkPath a symbolic link to programPath, creating its folder; an
// earlier link there is replaced in one step. False, with nothing left
// behind, when it could not be made.
bool PointStarterLink(const std::string& programPath, const std::string& linkPath);

}  // namespace vel::desktop
