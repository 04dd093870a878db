/*
 * Builds the settings window, whose four buttons call SetDefaultBrowser and WriteStartOption, and
 * implements both through the runtime's registry, file and message box services. The click
 * handlers capture the Runtime by reference, so it must outlive the form.
 */
#include "tools/default_browser.h"

namespace vel {
namespace {

constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";

void Notice(Runtime& rt, const std::string& text) {
  rt.MessageBox(text, "", MessageIcon::None, MessageButtons::Ok);
}

void WriteDefaultValue(Runtime& rt, const std::string& key, const std::string& value) {
  // An empty value name addresses the key's default value.
  rt.WriteRegistryString(kClassesRoot, key, "", value);
}

ControlDef SettingsButton(const std::string& name, int top, const std::string& caption,
                          std::function<void()> click) {
  ControlDef def;
  def.name = name;
  def.kind = ControlKind::Button;
  // Each button is 144 by 24 at left 8; tops of 8, 40, 72 and 104 stack them 32 apart.
  def.rect = {8, top, 144, 24};
  def.caption = caption;
  def.events.click = std::move(click);
  return def;
}

}  // namespace

std::string OwnCommandLine(Runtime& rt) {
  // Example: directory C:\vel and file vel.exe give "C:\vel\vel.exe" "%1".
  return "\"" + rt.ProgramDirectory() + "\\" + rt.ProgramFileName() + "\" \"%1\"";
}

void SetDefaultBrowser(Runtime& rt, bool restore) {
  for (const std::string browserClass : kBrowserClasses) {
    WriteDefaultValue(rt, browserClass + "\\shell", restore ? "open" : "e");
    if (!restore) WriteDefaultValue(rt, browserClass + "\\shell\\e\\command", OwnCommandLine(rt));
  }
  // The desktop's default browser setting changes only after all five classes are written.
  rt.SetDesktopDefaultBrowser(restore);
}

void WriteStartOption(Runtime& rt, const std::string& option) {
  const std::string path = rt.ProgramDirectory() + "\\启动配置.ini";
  // The INI text is converted to GBK before writing and replaces the whole file.
  rt.WriteFile(path, rt.ToGbk("[配置]\r\n启动=" + option));
  Notice(rt, "设置成功");
}

FormDef DefaultBrowserWindowForm(Runtime& rt) {
  FormDef form;
  form.name = "DefaultBrowserWindow";
  form.caption = "设置";
  form.rect = {50, 50, 168, 161};
  form.controls = {
      SettingsButton("按钮1", 8, "设置为默认浏览器",
                     [&rt] {
                       Notice(rt, "设置默认浏览器时，360等软件会提示，请选择允许");
                       SetDefaultBrowser(rt, false);
                     }),
      SettingsButton("按钮2", 40, "取消为默认浏览器",
                     [&rt] {
                       Notice(rt, "取消为默认浏览器时，360等软件会提示，请选择允许");
                       SetDefaultBrowser(rt, true);
                     }),
      SettingsButton("按钮3", 72, "启动IE隐藏左边拦", [&rt] { WriteStartOption(rt, "1"); }),
      SettingsButton("按钮4", 104, "启动IE显示左边拦", [&rt] { WriteStartOption(rt, "0"); }),
  };
  return form;
}

}  // namespace vel
