// The plug-in slot buttons, their folder labels and the fixed panel buttons.
#pragma once

#include <string>

#include "browser/program.h"

namespace vel {

void RunToolButton(Program& p, const std::string& section);
void OpenPluginFolder(Program& p, const std::string& folder);
void OpenQuickLaunch(Program& p);
void ShowMoreFunctionsNotice(Program& p);

}  // namespace vel
