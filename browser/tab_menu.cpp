/*
 * Defines the tab strip's right-click menu and its timed-reload submenu. Their items act on the
 * current browser and then refresh the current tab's marks, so the strip shows the new mute or
 * reload state.
 */
#include "browser/tab_menu.h"

#include "browser/page_screenshot.h"
#include "browser/tab_marks.h"

namespace vel {
namespace {

struct ReloadChoice {
  const char* caption;
  int seconds;
};

// Each choice becomes an item that calls SetCurrentTabReloadInterval with its seconds; 关闭 passes
// 0, which ends timed reload.
constexpr ReloadChoice kReloadChoices[] = {
    {"10秒", 10}, {"30秒", 30}, {"1分钟", 60}, {"5分钟", 300}, {"10分钟", 600}, {"关闭", 0},
};

WebBrowser* CurrentBrowser(Program& p) {
  // The result is null when no window is known or no control matches CurrentBrowser, and the
  // setters then do nothing.
  return p.mainWindow ? p.mainWindow->Get<WebBrowser>(p.CurrentBrowser) : nullptr;
}

}  // namespace

void ShowTabMenu(Program& p) { p.mainWindow->PopupMenu(kTabMenu); }

void SetCurrentTabMuted(Program& p, bool muted) {
  WebBrowser* browser = CurrentBrowser(p);
  if (browser == nullptr) return;
  browser->SetMuted(muted);
  ShowTabMarks(p, p.CurrentBrowser);
}

void SetCurrentTabReloadInterval(Program& p, int seconds) {
  WebBrowser* browser = CurrentBrowser(p);
  if (browser == nullptr) return;
  browser->SetReloadInterval(seconds);
  ShowTabMarks(p, p.CurrentBrowser);
}

std::vector<MenuDef> TabMenus(Program& p) {
  MenuDef tab{kTabMenu, kTabMenu, false,
              {{"静音此标签", "静音此标签", [&p] { SetCurrentTabMuted(p, true); }},
               {"取消静音", "取消静音", [&p] { SetCurrentTabMuted(p, false); }},
               {"", "-", {}},
               {"定时刷新…", "定时刷新…", [&p] { p.mainWindow->PopupMenu(kTimedReloadMenu); }},
               {"", "-", {}},
               {"截取网页", "截取网页", [&p] { SavePageScreenshot(p); }}}};
  MenuDef reload{kTimedReloadMenu, kTimedReloadMenu, false, {}};
  for (const ReloadChoice& choice : kReloadChoices) {
    // The interval is captured by value, so each item keeps its own number.
    const int seconds = choice.seconds;
    reload.items.push_back(
        {choice.caption, choice.caption, [&p, seconds] { SetCurrentTabReloadInterval(p, seconds); }});
  }
  return {tab, reload};
}

}  // namespace vel
