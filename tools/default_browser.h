// DefaultBrowserWindow: making vel the shell's web browser, undoing that, and
// the start option that hides or shows the tool panel at the next start.
#pragma once

#include <string>

#include "runtime/runtime_services.h"
#include "tools/tool_windows.h"

namespace vel {

// DefaultBrowserWindowForm is declared with the other tool windows.

// The five browser classes under HKEY_CLASSES_ROOT, in the order they are written.
inline constexpr const char* kBrowserClasses[] = {"htmlfile", "HTTP", "https", "InternetShortcut",
                                                  "mhtmlfile"};

// The program path in quotes, a blank, and "%1" in quotes, built from the
// current program directory and file name.
std::string OwnCommandLine(Runtime& rt);

// restore false: verb "e" with the own command line becomes the default verb
// of the five classes. restore true: "open" is their default verb again; the
// command lines of verb "e" stay. No write result is examined.
void SetDefaultBrowser(Runtime& rt, bool restore);

// Rewrites "\启动配置.ini" with option "1" (panel hidden) or "0" (panel shown)
// and confirms it.
void WriteStartOption(Runtime& rt, const std::string& option);

}  // namespace vel
