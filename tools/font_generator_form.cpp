// The controls of FontGeneratorWindow: the two sliders and the input box in
// 分组框1, the character set and the mode in 分组框2, the output box below.
#include "tools/font_generator.h"

namespace vel {
namespace {

// An empty parent leaves def.parent empty; the other fields come from MakeControl.
ControlDef Make(std::string name, ControlKind kind, Rect rect, std::string caption = {},
                std::string parent = {}) {
  ControlDef def = MakeControl(std::move(name), kind, rect, std::move(caption));
  def.parent = std::move(parent);
  return def;
}

// Every slider runs from 1 to its maximum and starts at that maximum.
ControlDef SliderDef(std::string name, Rect rect, int maximum, bool vertical) {
  ControlDef slider = Make(std::move(name), ControlKind::Slider, rect, {}, "分组框1");
  slider.minimum = 1;
  slider.maximum = maximum;
  slider.position = maximum;
  slider.vertical = vertical;
  return slider;
}

void AddInputGroup(Runtime& rt, std::vector<ControlDef>& c) {
  c.push_back(Make("分组框1", ControlKind::GroupBox, {1, 0, 152, 75}));
  // The maxima 100 and 38 equal the input box's initial width and height, so each slider starts at
  // the size the box already has.
  ControlDef width = SliderDef("滑块条1", {22, 8, 112, 17}, 100, false);
  width.events.positionChanged = [&rt] { ResizeInputWidth(rt); };
  c.push_back(width);
  ControlDef height = SliderDef("滑块条2", {8, 22, 16, 51}, 38, true);
  height.events.positionChanged = [&rt] { ResizeInputHeight(rt); };
  c.push_back(height);
  // The caption is the prompt, a backquote, and then what SiteHostName gives for the site address.
  ControlDef input = Make("编辑框1", ControlKind::EditBox, {27, 29, 100, 38},
                          "在这里输入你想要\r\n的内容，点生成就\r\n可以`" +
                              SiteHostName(rt.SiteAddress()),
                          "分组框1");
  input.multiLine = true;
  c.push_back(input);
}

void AddOptionGroup(Runtime& rt, std::vector<ControlDef>& c) {
  c.push_back(Make("分组框2", ControlKind::GroupBox, {156, 0, 445, 75}));
  c.push_back(Make("标签1", ControlKind::Label, {8, 14, 56, 16}, "包含字符：", "分组框2"));
  // The default character set; GenerateTextArt splits it into whole characters to use as ink
  // pieces.
  c.push_back(Make("编辑框_随机字符", ControlKind::EditBox, {67, 14, 218, 16}, "$#@%&*", "分组框2"));
  ControlDef random = Make("单选框1", ControlKind::RadioButton, {8, 36, 72, 16}, "随机字符", "分组框2");
  // While 单选框1 is checked the pieces are random; when it is unchecked GenerateTextArt uses only
  // the set's first character.
  random.checked = true;
  c.push_back(random);
  c.push_back(Make("单选框2", ControlKind::RadioButton, {81, 36, 156, 16}, "指定字符(也可以是心型)",
                   "分组框2"));
  ControlDef generate = Make("按钮2", ControlKind::Button, {237, 32, 48, 21}, "生成", "分组框2");
  // The handlers capture rt by reference, so the Runtime must outlive the window.
  generate.events.click = [&rt] { GenerateTextArt(rt); };
  c.push_back(generate);
}

}  // namespace

FormDef FontGeneratorWindowForm(Runtime& rt) {
  FormDef form;
  form.name = "FontGeneratorWindow";
  form.caption = "字体生成器";
  form.rect = {50, 50, 609, 555};
  AddInputGroup(rt, form.controls);
  AddOptionGroup(rt, form.controls);
  // Top 77 places the output under both group boxes, which end at 75.
  ControlDef output = Make("编辑框2", ControlKind::EditBox, {0, 77, 600, 448});
  output.multiLine = true;
  // Fixed-width Latin letters keep the art's columns, as the system font of
  // Chinese Windows (宋体) did.
  output.font = "Monospace";
  form.controls.push_back(output);
  return form;
}

}  // namespace vel
