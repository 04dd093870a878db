// The menu "工具" beside "文件": what players of browser games ask of a game
// browser, with its keys.
#pragma once

#include <vector>

#include "browser/program.h"

namespace vel {

MenuDef PlayerToolsMenu(Program& p);
// Ctrl+Shift+N: 新建小号标签; Ctrl+Shift+S: 截取网页.
std::vector<ShortcutDef> PlayerToolKeys(Program& p);

}  // namespace vel
