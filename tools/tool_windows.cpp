#include "tools/tool_windows.h"

namespace vel {
namespace {

FormDef EmptyWindow(const char* name, const char* caption, int width, int height) {
  FormDef form;
  form.name = name;
  form.caption = caption;
  form.rect = {50, 50, width, height};
  return form;
}

}  // namespace

// Each window gets its controls with the tool it belongs to.
FormDef CalendarWindowForm(Runtime&) { return EmptyWindow("CalendarWindow", "日历表", 370, 284); }

FormDef FontGeneratorWindowForm(Runtime&) {
  return EmptyWindow("FontGeneratorWindow", "字体生成器", 609, 555);
}

// DefaultBrowserWindowForm: tools/default_browser.cpp.
// QuickLaunchWindowForm: tools/quick_launch_form.cpp.

}  // namespace vel
