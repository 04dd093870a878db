#include "plugins/server_ini.h"

#include "main_window/control_names.h"
#include "plugins/plugin_update_window.h"

namespace vel {

using main_window::Context;

// A failed fetch keeps the previous copy, so an offline start still reads the
// last captions and version; a 2xx body, even an empty one, replaces it whole.
// The copy is the body exactly as served.
bool FetchServerIni(Context& m) {
  Runtime& rt = m.rt;
  const HttpResponse response = rt.HttpGet(rt.SiteAddress() + "/wg/wg.txt");
  Control& text = m.mainWindow->Any(main_window::kServerFileBox);
  text.SetText(response.ok ? rt.FromGbk(response.body) : std::string());
  if (!response.ok) return false;
  // Only a kept copy counts: the version check reads "wg.ini", and a copy
  // left from an earlier start is no offer of this start's site.
  return rt.WriteFile(rt.ProgramDirectory() + "/wg.ini", response.body);
}

std::string ReadServerValue(Runtime& rt, const std::string& section, const std::string& key) {
  return rt.ReadIni(rt.ProgramDirectory() + "\\wg.ini", section, key);
}

void ApplyToolCaptions(Context& m) {
  for (int n = 2; n <= 8; ++n) {
    const std::string caption = ReadServerValue(m.rt, "Q" + std::to_string(n), "m");
    m.mainWindow->Any(main_window::PluginButton(n)).SetText(caption);
  }
}

// An empty version is no published version (no server file yet, or one
// without section bb): only a value that differs from ours asks to update.
// The version of a copy kept from an earlier start, when this start could
// not reach the site, is no offer either: the update could not be fetched.
void CheckForNewVersion(Context& m, bool serverFileFetched) {
  Runtime& rt = m.rt;
  const std::string version = ReadServerValue(rt, "bb", "版本号");
  m.mainWindow->Any(main_window::kVersionBox).SetText(version);
  if (!serverFileFetched) return;
  if (version.empty() || version == CurrentVersionNumber) return;
  const MessageAnswer answer =
      rt.MessageBox("Lumora助手vel浏览器有新版本，更新后能获得更多体验与功能", "更新提示",
                    MessageIcon::None, MessageButtons::OkCancel);
  if (answer != MessageAnswer::Ok) return;
  rt.StartProgram(rt.ProgramDirectory() + "/FTP.exe");
  rt.ExitProgram(0);
}

// Closing the download window before the end stops the download, so that no
// later event reaches the closed window.
void PromptPluginUpdate(Context& m, DownloadMechanism& d) {
  Runtime& rt = m.rt;
  const MessageAnswer answer = rt.MessageBox("发现有新的版本确认要立刻更新吗？", "更新提示",
                                             MessageIcon::None, MessageButtons::OkCancel);
  if (answer == MessageAnswer::Ok) {
    rt.ShowModal(PluginUpdateWindowForm(m, d));
    StopDownload(d);
    return;
  }
  rt.StartProgram(rt.ProgramDirectory() + m.mainWindow->Any(main_window::kPluginProgramBox).Text());
}

}  // namespace vel
