// The controls of QuickLaunchWindow: ten start buttons on the left, the
// editor of ten name and path rows on the right, shown once the window grows.
#include "tools/quick_launch.h"

namespace vel {
namespace {

// Lays the entries out in two columns of five: column is (entry - 1) / 5 and row is (entry - 1) %
// 5. Entry 7 therefore lands in column 1, row 1, at x 144, y 40. Each click captures rt by
// reference and the entry number by value.
void AddStartButtons(Runtime& rt, std::vector<ControlDef>& c) {
  for (int entry = 1; entry <= kQuickLaunchEntries; ++entry) {
    const int column = (entry - 1) / 5, row = (entry - 1) % 5;
    ControlDef button = MakeControl(QuickLaunchControls(entry).startButton, ControlKind::Button,
                             {8 + 136 * column, 8 + 32 * row, 128, 24});
    button.events.click = [&rt, entry] { StartQuickLaunchEntry(rt, entry); };
    c.push_back(button);
  }
}

// One row per entry, 32 pixels apart from y 8, so entry 10 sits at y 296. The rows start at x 296,
// to the right of the button columns, which end at x 272.
void AddEditorRows(std::vector<ControlDef>& c) {
  for (int entry = 1; entry <= kQuickLaunchEntries; ++entry) {
    const QuickLaunchEntryControls row = QuickLaunchControls(entry);
    const int top = 8 + 32 * (entry - 1);
    c.push_back(MakeControl(row.nameLabel, ControlKind::Label, {296, top, 32, 24}, "名称："));
    c.push_back(MakeControl(row.nameBox, ControlKind::EditBox, {336, top, 100, 24}));
    c.push_back(MakeControl(row.pathLabel, ControlKind::Label, {440, top, 56, 24}, "软件路径："));
    c.push_back(MakeControl(row.pathBox, ControlKind::EditBox, {496, top, 120, 24}));
  }
}

void AddOtherControls(Runtime& rt, std::vector<ControlDef>& c) {
  // The settings button opens the editor and the save button stores the entries; both capture rt
  // by reference, so the Runtime must outlive the window.
  ControlDef settings = MakeControl("按钮11", ControlKind::Button, {224, 168, 48, 24}, "设置");
  settings.events.click = [&rt] { ShowQuickLaunchEditor(rt); };
  c.push_back(settings);
  ControlDef save = MakeControl("按钮12", ControlKind::Button, {568, 328, 48, 24}, "保存");
  save.events.click = [&rt] { SaveQuickLaunch(rt); };
  c.push_back(save);
  c.push_back(MakeControl("标签11", ControlKind::Label, {304, 328, 256, 24},
                   "软件路径如：D:\\QQ2010\\Bin\\QQ.exe"));
  ControlDef startPath = MakeControl("编辑框11", ControlKind::EditBox, {24, 168, 120, 24});
  startPath.visible = false;
  c.push_back(startPath);
}

}  // namespace

FormDef QuickLaunchWindowForm(Runtime& rt) {
  FormDef form;
  form.name = "QuickLaunchWindow";
  form.caption = "vel设置快速启动";
  form.rect = {50, 50, 632, 384};
  AddStartButtons(rt, form.controls);
  AddEditorRows(form.controls);
  AddOtherControls(rt, form.controls);
  // Runs once the form exists, after every control above has been added, so
  // LoadQuickLaunchCaptions can reach the start buttons.
  form.events.created = [&rt] { LoadQuickLaunchCaptions(rt); };
  return form;
}

}  // namespace vel
