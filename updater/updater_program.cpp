#include "updater/updater_program.h"

namespace vel {
namespace {

FormDef UpdaterWindowForm() {
  FormDef form;
  form.name = "UpdaterWindow";
  form.caption = "vel软件更新";
  form.rect = {50, 50, 333, 69};
  ControlDef bar;
  bar.name = "进度条1";
  bar.kind = ControlKind::ProgressBar;
  bar.rect = {8, 8, 312, 16};
  ControlDef label;
  label.name = "标签1";
  label.kind = ControlKind::Label;
  label.rect = {136, 24, 96, 16};
  label.caption = "更新中...";
  ControlDef timer;
  timer.name = "时钟";
  timer.kind = ControlKind::Timer;
  timer.rect = {288, 16, 26, 26};
  timer.interval = 1000;
  form.controls = {bar, label, timer};
  return form;
}

}  // namespace

void StartUpdater(Runtime& rt) {
  rt.LoadStartWindow(UpdaterWindowForm());
  rt.RunMessageLoop();
}

}  // namespace vel
