// CalendarWindow: the lunar month calendar on its own, with no logic.
#include "tools/tool_windows.h"

namespace vel {

FormDef CalendarWindowForm(Runtime&) {
  FormDef form;
  form.name = "CalendarWindow";
  form.caption = "日历表";
  form.rect = {50, 50, 370, 284};
  ControlDef calendar;
  calendar.name = "农历月历1";
  calendar.kind = ControlKind::LunarCalendar;
  calendar.rect = {0, 0, 365, 262};
  form.controls.push_back(calendar);
  return form;
}

}  // namespace vel
