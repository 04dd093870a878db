#include "plugins/plugin_buttons.h"

#include "main_window/control_names.h"
#include "plugins/server_ini.h"
#include "tools/tool_windows.h"

namespace vel {

using main_window::Context;

// An installed plug-in always runs as it is; only one that does not start
// leads to the update prompt.
void RunToolButton(Context& m, DownloadMechanism& d, const std::string& section) {
  Window& w = *m.mainWindow;
  w.Any(main_window::kPluginProgramBox).SetText(ReadServerValue(m.rt, section, "bh"));
  w.Any(main_window::kPluginArchiveBox).SetText(ReadServerValue(m.rt, section, "ftp"));
  w.Any(main_window::kPluginFolderBox).SetText(ReadServerValue(m.rt, section, "ml"));
  if (m.rt.StartProgram("D:\\" + w.Any(main_window::kPluginProgramBox).Text())) return;
  PromptPluginUpdate(m, d);
}

void OpenPluginFolder(Context& m, const std::string& folder) {
  main_window::OpenAddress(m, folder);
}

void OpenQuickLaunch(Runtime& rt) { rt.ShowModal(QuickLaunchWindowForm(rt)); }

void ShowMoreFunctionsNotice(Runtime& rt) {
  rt.MessageBox("如果你有好的软件或功能，请到论坛本站软件版块发贴，我们能做到的，尽量添加！", "",
                MessageIcon::None, MessageButtons::Ok);
}

}  // namespace vel
