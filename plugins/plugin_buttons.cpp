#include "plugins/plugin_buttons.h"

#include "browser/tabs.h"
#include "tools/tool_windows.h"

namespace vel {

void RunToolButton(Program& p, const std::string& section) {
  (void)p;  // the slot buttons come with the plug-in download
  (void)section;
}

void OpenPluginFolder(Program& p, const std::string& folder) {
  p.mainWindow->Any("编辑框_网址").SetText(folder);
  GoToAddress(p);
}

void OpenQuickLaunch(Program& p) { p.rt.ShowModal(QuickLaunchWindowForm(p.rt)); }

void ShowMoreFunctionsNotice(Program& p) {
  p.rt.MessageBox("如果你有好的软件或功能，请到论坛本站软件版块发贴，我们能做到的，尽量添加！", "",
                  MessageIcon::None, MessageButtons::Ok);
}

}  // namespace vel
