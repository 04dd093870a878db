#include "plugins/plugin_update_window.h"

#include "plugins/download_mechanism.h"

namespace vel {
namespace {

constexpr const char* kWindowName = "PluginUpdateWindow";

std::string SelectedPluginValue(Program& p, const char* field) {
  return p.mainWindow->Any(field).Text();
}

// The slot's install folder is created; nothing is removed, and an empty
// folder value, which would name the drive root, does nothing.
void PrepareInstallFolder(Program& p) {
  const std::string folder = SelectedPluginValue(p, "编辑框6");
  if (!folder.empty()) p.rt.MakeDirectory("D:\\" + folder);
}

}  // namespace

FormDef PluginUpdateWindowForm(Program& p) {
  FormDef form;
  form.name = kWindowName;
  form.caption = "外挂更新";
  form.rect = {50, 50, 352, 77};
  form.controls = DownloadProgressControls([&p] { RefreshPluginProgress(p); });
  ControlDef zip = MakeControl("ZIP压缩1", ControlKind::ZipComponent, {16, 24, 26, 26});
  zip.visible = false;
  form.controls.insert(form.controls.begin() + 2, zip);  // in the designed order, before 时钟
  form.events.created = [&p] { StartPluginDownload(p); };
  return form;
}

void StartPluginDownload(Program& p) {
  DeleteScratchArchive(p.rt);
  PrepareInstallFolder(p);
  StartDownload(p.rt, p.download,
                {SelectedPluginValue(p, "编辑框5"), ScratchFolder(p.rt) + "/ftp.zip",
                 [&p] { FinishPluginUpdate(p); }});
}

void RefreshPluginProgress(Program& p) {
  Window* window = p.rt.FindWindow(kWindowName);
  if (window == nullptr) return;
  RefreshProgress(p.download, window->Get<ProgressBar>("进度条1"));
}

// The unpacking's result is not looked at: an archive that was refused, or
// that does not hold the plug-in, ends in the failure message of the start.
void FinishPluginUpdate(Program& p) {
  Runtime& rt = p.rt;
  Window* window = rt.FindWindow(kWindowName);
  if (window == nullptr) return;
  window->Get<ZipComponent>("ZIP压缩1").Extract(ScratchFolder(rt) + "/ftp.zip", "D:\\");
  rt.Pause(5000);
  rt.MessageBox("更新完成！", "", MessageIcon::Information, MessageButtons::Ok);
  window->Close();
  if (!rt.StartProgram("D:\\" + SelectedPluginValue(p, "编辑框4"))) {
    rt.MessageBox("更新失败，请稍后尝试！", "", MessageIcon::None, MessageButtons::Ok);
  }
}

}  // namespace vel
