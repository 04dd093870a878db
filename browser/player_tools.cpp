/*
 * Builds the definition of the 工具 menu and its two Ctrl+Shift shortcuts. Every item and key
 * captures the Program by reference, so none may run after the Program is gone.
 */
#include "browser/player_tools.h"

#include "browser/account_window.h"
#include "browser/accounts.h"
#include "browser/boss_key.h"
#include "browser/page_screenshot.h"

namespace vel {

MenuDef PlayerToolsMenu(Program& p) {
  return {"工具", "工具", true,
          {{"新建小号标签", "新建小号标签\tCtrl+Shift+N", [&p] { NewAccountTab(p); }},
           {"小号管理", "小号管理", [&p] { OpenAccountWindow(p); }},
           {"", "-", {}},
           {"截取网页", "截取网页\tCtrl+Shift+S", [&p] { SavePageScreenshot(p); }},
           {"", "-", {}},
           {"老板键设置…", "老板键设置…", [&p] { AskBossKey(p); }}}};
}

// These keys run the same routines as the 新建小号标签 and 截取网页 items, as their captions' hints show.
std::vector<ShortcutDef> PlayerToolKeys(Program& p) {
  return {{'N', kModifierControl | kModifierShift, [&p] { NewAccountTab(p); }},
          {'S', kModifierControl | kModifierShift, [&p] { SavePageScreenshot(p); }}};
}

}  // namespace vel
