#include "plugins/plugin_update_window.h"

#include "main_window/control_names.h"

namespace vel {

using main_window::Context;

namespace {

constexpr const char* kWindowName = "PluginUpdateWindow";

std::string SelectedPluginValue(Context& m, const char* field) {
  return m.mainWindow->Any(field).Text();
}

// The slot's install folder is created; nothing is removed, and an empty
// folder value, which would name the drive root, does nothing.
void PrepareInstallFolder(Context& m) {
  const std::string folder = SelectedPluginValue(m, main_window::kPluginFolderBox);
  if (!folder.empty()) m.rt.MakeDirectory("D:\\" + folder);
}

}  // namespace

FormDef PluginUpdateWindowForm(Context& m, DownloadMechanism& d) {
  FormDef form;
  form.name = kWindowName;
  form.caption = "外挂更新";
  form.rect = {50, 50, 352, 77};
  form.controls = DownloadProgressControls([&m, &d] { RefreshPluginProgress(m.rt, d); });
  ControlDef zip = MakeControl("ZIP压缩1", ControlKind::ZipComponent, {16, 24, 26, 26});
  zip.visible = false;
  form.controls.insert(form.controls.begin() + 2, zip);  // in the designed order, before 时钟
  form.events.created = [&m, &d] { StartPluginDownload(m, d); };
  return form;
}

void StartPluginDownload(Context& m, DownloadMechanism& d) {
  DeleteScratchArchive(m.rt);
  PrepareInstallFolder(m);
  StartDownload(m.rt, d,
                {SelectedPluginValue(m, main_window::kPluginArchiveBox),
                 ScratchFolder(m.rt) + "/ftp.zip", [&m] { FinishPluginUpdate(m); }, {}});
}

void RefreshPluginProgress(Runtime& rt, DownloadMechanism& d) {
  Window* window = rt.FindWindow(kWindowName);
  if (window == nullptr) return;
  RefreshProgress(d, window->Get<ProgressBar>("进度条1"));
}

// The unpacking's result is not looked at: an archive that was refused, or
// that does not hold the plug-in, ends in the failure message of the start.
void FinishPluginUpdate(Context& m) {
  Runtime& rt = m.rt;
  Window* window = rt.FindWindow(kWindowName);
  if (window == nullptr) return;
  window->Get<ZipComponent>("ZIP压缩1").Extract(ScratchFolder(rt) + "/ftp.zip", "D:\\");
  rt.Pause(5000);
  rt.MessageBox("更新完成！", "", MessageIcon::Information, MessageButtons::Ok);
  window->Close();
  if (!rt.StartProgram("D:\\" + SelectedPluginValue(m, main_window::kPluginProgramBox))) {
    rt.MessageBox("更新失败，请稍后尝试！", "", MessageIcon::None, MessageButtons::Ok);
  }
}

}  // namespace vel
