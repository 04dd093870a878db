/*
 * Assembles the main window's FormDef. It holds the navigation row (toolbar, address box, go
 * button, tab strip, the hidden template browser and the status bar), the tool panel with its
 * plugin buttons, folder labels and friend list, a set of hidden boxes, the menus and the keyboard
 * shortcuts. Each event binding is a lambda that captures p by reference and forwards to a routine
 * in another module, so the Program must outlive the window. The created event runs the start-up
 * routine, and resizing runs the layout.
 */
#include "browser/main_window_form.h"

#include "browser/main_window_startup.h"
#include "browser/player_tools.h"
#include "browser/tab_marks.h"
#include "browser/tab_menu.h"
#include "browser/tab_keys.h"
#include "browser/tabs.h"
#include "browser/tool_panel.h"
#include "friends/friend_directory.h"
#include "main_window/control_names.h"
#include "plugins/plugin_buttons.h"
#include "tools/default_browser.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

// Wraps MakeControl and adds visibility, which defaults to visible.
ControlDef Make(std::string name, ControlKind kind, Rect rect, std::string caption = {},
                bool visible = true) {
  ControlDef def = MakeControl(std::move(name), kind, rect, std::move(caption));
  def.visible = visible;
  return def;
}

// Only the controls passed through here are parented to the tool panel group box; the others keep
// their default parent.
ControlDef InPanel(ControlDef def) {
  def.parent = kToolPanel;
  return def;
}

// OnToolbarButton receives a button index, so reordering these entries changes which action each
// button runs.
std::vector<ToolButtonDef> ToolbarButtons() {
  return {
      {"后退", "", "go-previous"},         {"前进", "", "go-next"},
      {"停止", "", "process-stop"},        {"刷新", "", "view-refresh"},
      {"日历", "", "x-office-calendar"},   {"网名", "", "format-text-bold"},
      {"设置", "默认浏览器", "preferences-system"}, {"官网", "", "go-home"},
      {"百度", "", "system-search"},
  };
}

void AddNavigationControls(Program& p, std::vector<ControlDef>& c) {
  ControlDef toolbar = Make(kToolbar, ControlKind::Toolbar, {0, 0, 405, 49});
  toolbar.toolButtons = ToolbarButtons();
  toolbar.events.buttonClick = [&p](int index) { OnToolbarButton(p, index); };
  c.push_back(toolbar);

  c.push_back(Make("标签1", ControlKind::Label, {13, 40, 32, 20}, "网址"));
  ControlDef address =
      Make(kAddressBox, ControlKind::EditBox, {46, 39, 354, 22}, p.rt.SiteAddress());
  address.events.keyDown = [&p](int key, int modifiers) { OnAddressKey(p, key, modifiers); };
  c.push_back(address);
  ControlDef go = Make(kGoButton, ControlKind::Button, {408, 39, 60, 24}, "跳转");
  go.events.click = [&p] { GoToAddress(p); };
  c.push_back(go);

  ControlDef strip = Make(kTabStrip, ControlKind::TabStrip, {-111, 65, 551, 25});
  strip.font = "宋体";
  strip.items = {"", ""};  // two placeholder tabs, as designed
  strip.events.currentChanged = [&p] { SwitchTab(p); };
  strip.events.closeRequest = [&p](int index) { CloseTab(p, index); };
  strip.events.rightClick = [&p] { ShowTabMenu(p); };
  c.push_back(strip);

  // Created hidden; its handlers route status text, document completion, title, new-window and
  // sound changes to the tab routines.
  ControlDef browser = Make(kTemplateBrowser, ControlKind::WebBrowser, {8, 96, 136, 104}, "", false);
  browser.events.statusText = [&p](const std::string& text) { OnBrowserStatusText(p, text); };
  browser.events.documentComplete = [&p] { OnBrowserDownloadComplete(p); };
  browser.events.titleChange = [&p](const std::string& title) { OnBrowserTitle(p, title); };
  browser.events.newWindow = [&p] { OnBrowserNewWindow(p); };
  browser.events.soundChanged = [&p] { OnBrowserSoundChanged(p); };
  c.push_back(browser);

  c.push_back(Make(kStatusBar, ControlKind::StatusBar, {0, 265, 405, 20}));
}

void AddToolPanel(Program& p, std::vector<ControlDef>& c) {
  c.push_back(Make(kToolPanel, ControlKind::GroupBox, {0, 88, 584, 264}));
  // Seven buttons, 32 apart: n=2 sits at y 96 and n=8 at y 288, which leaves y 320 free for 按钮9.
  for (int n = 2; n <= 8; ++n) {
    ControlDef button = Make(PluginButton(n), ControlKind::Button,
                             {8, 96 + 32 * (n - 2), 128, 24});
    // n is captured by value, so each button runs its own tool, "Q2" to "Q8".
    button.events.click = [&p, n] { RunToolButton(p, p.download, "Q" + std::to_string(n)); };
    c.push_back(button);
  }
  ControlDef custom = Make("按钮9", ControlKind::Button, {8, 320, 128, 24}, "自定义软件");
  custom.events.click = [&p] { OpenQuickLaunch(p.rt); };
  c.push_back(custom);

  for (int n = 2; n <= 8; ++n) {
    // Label 2 sits at the panel's top and is the only one parented to it. Labels 3 to 8 sit at y
    // 128 + 32(n-3), from 128 to 288, which is the same row as buttons 3 to 8.
    Rect rect = n == 2 ? Rect{144, 8, 48, 24} : Rect{144, 128 + 32 * (n - 3), 48, 24};
    ControlDef label = Make("标签" + std::to_string(n), ControlKind::Label, rect, "打开目录");
    if (n == 2) label = InPanel(label);
    std::string folder = "D:\\外挂\\Q" + std::to_string(n);
    // folder is captured by value, because the local string ends with each pass of the loop.
    label.events.click = [&p, folder] { OpenPluginFolder(p, folder); };
    c.push_back(label);
  }
  ControlDef more = Make("标签9", ControlKind::Label, {144, 320, 48, 24}, "更多功能");
  more.events.click = [&p] { ShowMoreFunctionsNotice(p.rt); };
  c.push_back(more);

  c.push_back(InPanel(Make("标签10", ControlKind::Label, {208, 8, 112, 16}, "点击右键马上加好友")));
  ControlDef refresh = InPanel(Make(kRefreshLabel, ControlKind::Label, {320, 8, 24, 16}, "刷新"));
  refresh.events.click = [&p] { RefreshFriendDirectory(p, p.friends); };
  c.push_back(refresh);
  ControlDef hide = InPanel(Make(kHideLabel, ControlKind::Label, {352, 8, 24, 16}, "隐藏"));
  hide.events.click = [&p] { HideToolPanel(p); };
  c.push_back(hide);

  // The columns match those the friend directory fills.
  ControlDef list = InPanel(Make(kFriendList, ControlKind::ReportList, {208, 24, 368, 232}));
  list.columns = {{"QQ号", 85}, {"农场等级", 70}, {"牧场等级", 70}, {"加我要求", 140}};
  list.events.rightClick = [&p] { ShowFriendMenu(p); };
  c.push_back(list);

  ControlDef show = Make(kShowPanelButton, ControlKind::Button, {0, 88, 40, 18}, "显示", false);
  show.events.click = [&p] { ShowToolPanel(p); };
  c.push_back(show);
}

// All are created hidden and placed at y 576 and below, beyond the form's 402-pixel height.
void AddHiddenControls(std::vector<ControlDef>& c) {
  c.push_back(Make(kStartOptionBox, ControlKind::EditBox, {568, 576, 32, 24}, "", false));
  c.push_back(Make(kServerFileBox, ControlKind::EditBox, {568, 608, 32, 24}, "", false));
  c.push_back(Make("编辑框3", ControlKind::EditBox, {568, 640, 32, 24}, "", false));
  c.push_back(Make(kPluginProgramBox, ControlKind::EditBox, {608, 576, 32, 24}, "", false));
  c.push_back(Make(kPluginArchiveBox, ControlKind::EditBox, {608, 608, 32, 24}, "", false));
  c.push_back(Make(kPluginFolderBox, ControlKind::EditBox, {608, 640, 32, 24}, "", false));
  c.push_back(Make(kVersionBox, ControlKind::EditBox, {528, 640, 32, 24}, "", false));
  c.push_back(Make("打开网站", ControlKind::Button, {488, 640, 32, 24}, "", false));
  c.push_back(Make(kLinkView, ControlKind::HtmlView, {488, 576, 72, 56}, "", false));
  c.push_back(Make("WebBrowser2", ControlKind::WebBrowser, {0, 96, 120, 80}, "", false));
}

std::vector<MenuDef> Menus(Program& p) {
  // The bool passed to SetDefaultBrowser is false for setting vel as the default browser and true
  // for restoring the previous default.
  MenuDef file{"文件", "文件", true,
               {{"设置为默认浏览器", "设置为默认浏览器", [&p] { SetDefaultBrowser(p.rt, false); }},
                {"恢复为默认浏览器", "恢复为默认浏览器", [&p] { SetDefaultBrowser(p.rt, true); }}}};
  MenuDef context{kFriendMenu, kFriendMenu, false,
                  {{"加为好友", "加为好友", [&p] { AddSelectedFriend(p); }},
                   {"", "-", {}},
                   {"马上交流", "马上交流", [&p] { ChatWithSelected(p); }},
                   {"", "-", {}},
                   {"QQ空间", "QQ空间", [&p] { OpenSelectedSpace(p); }},
                   {"", "-", {}},
                   {"申请加入", "申请加入", [&p] { OpenRegistrationWindow(p.rt); }}}};
  // Only menu-bar menus go in the bar, in this order: 文件, 工具.
  std::vector<MenuDef> menus{file, context, PlayerToolsMenu(p)};
  // The tab menus are moved in after the three fixed menus.
  for (MenuDef& menu : TabMenus(p)) menus.push_back(std::move(menu));
  return menus;
}

}  // namespace

FormDef MainWindowForm(Program& p) {
  FormDef form;
  form.name = kWindowName;
  form.rect = {50, 50, 593, 402};
  AddNavigationControls(p, form.controls);
  AddToolPanel(p, form.controls);
  AddHiddenControls(form.controls);
  form.menus = Menus(p);
  // The start-up routine runs once the window exists; LayOutMainWindow runs on each resize.
  form.events.created = [&p] { OnMainWindowCreated(p); };
  form.events.resized = [&p] { LayOutMainWindow(p); };
  form.shortcuts = MainWindowShortcuts(p);
  // The player tool keys are appended after the main window's own shortcuts.
  for (ShortcutDef& key : PlayerToolKeys(p)) form.shortcuts.push_back(std::move(key));
  return form;
}

}  // namespace vel
