// The small tool windows that MainWindow opens modally.
#pragma once

#include "runtime/runtime_services.h"

namespace vel {

FormDef CalendarWindowForm(Runtime& rt);
FormDef FontGeneratorWindowForm(Runtime& rt);
FormDef DefaultBrowserWindowForm(Runtime& rt);
FormDef QuickLaunchWindowForm(Runtime& rt);

}  // namespace vel
