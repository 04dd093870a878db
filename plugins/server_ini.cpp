#include "plugins/server_ini.h"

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

void CheckForNewVersion(Program& p) {
  (void)p;  // the update prompt comes with the updater
}

}  // namespace vel
