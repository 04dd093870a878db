// The tab strip's right-click menu (标签菜单): mute and timed reload of the
// tab clicked, which becomes the current tab first.
#pragma once

#include <vector>

#include "browser/program.h"

namespace vel {

inline constexpr const char* kTabMenu = "标签菜单";
inline constexpr const char* kTimedReloadMenu = "定时刷新";

// The right button on a tab of the strip.
void ShowTabMenu(Program& p);
void SetCurrentTabMuted(Program& p, bool muted);
// Reloads the current tab every so many seconds; 0 ends it.
void SetCurrentTabReloadInterval(Program& p, int seconds);

// The tab menu and the choice of reload intervals it opens.
std::vector<MenuDef> TabMenus(Program& p);

}  // namespace vel
