#include "plugins/server_ini.h"

#include "plugins/download_mechanism.h"
#include "plugins/plugin_update_window.h"

namespace vel {

// A failed fetch keeps the previous copy, so an offline start still reads the
// last captions and version; a 2xx body, even an empty one, replaces it whole.
// The copy is the body exactly as served.
void FetchServerIni(Program& p) {
  Runtime& rt = p.rt;
  const HttpResponse response = rt.HttpGet(rt.SiteAddress() + "/wg/wg.txt");
  Control& text = p.mainWindow->Any("编辑框2");
  text.SetText(response.ok ? rt.FromGbk(response.body) : std::string());
  if (response.ok) rt.WriteFile(rt.ProgramDirectory() + "/wg.ini", response.body);
  p.ServerFileFetched = response.ok;
}

std::string ReadServerValue(Program& p, const std::string& section, const std::string& key) {
  return p.rt.ReadIni(p.rt.ProgramDirectory() + "\\wg.ini", section, key);
}

void ApplyToolCaptions(Program& p) {
  for (int n = 2; n <= 8; ++n) {
    const std::string caption = ReadServerValue(p, "Q" + std::to_string(n), "m");
    p.mainWindow->Any("按钮" + std::to_string(n)).SetText(caption);
  }
}

// An empty version is no published version (no server file yet, or one
// without section bb): only a value that differs from ours asks to update.
// The version of a copy kept from an earlier start, when this start could
// not reach the site, is no offer either: the update could not be fetched.
void CheckForNewVersion(Program& p) {
  Runtime& rt = p.rt;
  const std::string version = ReadServerValue(p, "bb", "版本号");
  p.mainWindow->Any("编辑框7").SetText(version);
  if (!p.ServerFileFetched) return;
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
void PromptPluginUpdate(Program& p) {
  Runtime& rt = p.rt;
  const MessageAnswer answer = rt.MessageBox("发现有新的版本确认要立刻更新吗？", "更新提示",
                                             MessageIcon::None, MessageButtons::OkCancel);
  if (answer == MessageAnswer::Ok) {
    rt.ShowModal(PluginUpdateWindowForm(p));
    StopDownload(p.download);
    return;
  }
  rt.StartProgram(rt.ProgramDirectory() + p.mainWindow->Any("编辑框4").Text());
}

}  // namespace vel
