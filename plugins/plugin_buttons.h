// The plug-in slot buttons, their folder labels and the fixed panel buttons.
#pragma once

#include <string>

#include "download/download_mechanism.h"
#include "main_window/main_window.h"

namespace vel {

void RunToolButton(main_window::Context& m, DownloadMechanism& d, const std::string& section);
void OpenPluginFolder(main_window::Context& m, const std::string& folder);
void OpenQuickLaunch(Runtime& rt);
void ShowMoreFunctionsNotice(Runtime& rt);

}  // namespace vel
