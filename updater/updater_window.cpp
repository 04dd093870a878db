#include "updater/updater_window.h"

#include "updater/main_program_install.h"

namespace vel {
namespace {

ControlDef Make(std::string name, ControlKind kind, Rect rect, std::string caption = {}) {
  ControlDef def;
  def.name = std::move(name);
  def.kind = kind;
  def.rect = rect;
  def.caption = std::move(caption);
  return def;
}

}  // namespace

FormDef UpdaterWindowForm(Updater& u) {
  FormDef form;
  form.name = kUpdaterWindowName;
  form.caption = "vel软件更新";
  form.rect = {50, 50, 333, 69};
  form.controls.push_back(Make("进度条1", ControlKind::ProgressBar, {8, 8, 312, 16}));
  form.controls.push_back(Make("标签1", ControlKind::Label, {136, 24, 96, 16}, "更新中..."));
  ControlDef timer = Make("时钟", ControlKind::Timer, {288, 16, 26, 26});
  timer.visible = false;
  timer.interval = 1000;
  timer.events.tick = [&u] { RefreshMainProgress(u); };
  form.controls.push_back(timer);
  form.events.created = [&u] { StartMainDownload(u); };
  return form;
}

// A "vel.exe" left by an earlier run, complete or not, is never installed.
void StartMainDownload(Updater& u) {
  Runtime& rt = u.rt;
  DeleteScratchArchive(rt);
  const std::string previousDownload = rt.ProgramDirectory() + "\\vel.exe";
  if (rt.FileExists(previousDownload)) rt.DeleteFile(previousDownload);
  StartDownload(rt, u.download, {rt.SiteAddress() + "/wg/vel.exe", NewBuildPath(rt), [&u] {
                                   InstallMainProgram(u);
                                 }});
}

void RefreshMainProgress(Updater& u) {
  Window* window = u.rt.FindWindow(kUpdaterWindowName);
  if (window == nullptr) return;
  RefreshProgress(u.download, window->Get<ProgressBar>("进度条1"));
}

}  // namespace vel
