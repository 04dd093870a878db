#include "plugins/plugin_buttons.h"

#include "browser/tabs.h"
#include "plugins/server_ini.h"
#include "tools/tool_windows.h"

namespace vel {

// An installed plug-in always runs as it is; only one that does not start
// leads to the update prompt.
void RunToolButton(Program& p, const std::string& section) {
  Window& w = *p.mainWindow;
  w.Any("编辑框4").SetText(ReadServerValue(p, section, "bh"));
  w.Any("编辑框5").SetText(ReadServerValue(p, section, "ftp"));
  w.Any("编辑框6").SetText(ReadServerValue(p, section, "ml"));
  if (p.rt.StartProgram("D:\\" + w.Any("编辑框4").Text())) return;
  PromptPluginUpdate(p);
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
