#include "tools/tool_windows.h"

// Each tool window is defined with the tool it belongs to:
// CalendarWindowForm: tools/calendar_window.cpp.
// FontGeneratorWindowForm: tools/font_generator_form.cpp.
// DefaultBrowserWindowForm: tools/default_browser.cpp.
// QuickLaunchWindowForm: tools/quick_launch_form.cpp.
