// The maker's server file: its download at start, the tool captions, the
// version check and the plug-in update prompt.
#pragma once

#include <string>

#include "download/download_mechanism.h"
#include "main_window/main_window.h"

namespace vel {

inline constexpr const char* CurrentVersionNumber = "2";

// Gives whether this start's fetch succeeded and its file was kept.
bool FetchServerIni(main_window::Context& m);
std::string ReadServerValue(Runtime& rt, const std::string& section, const std::string& key);
void ApplyToolCaptions(main_window::Context& m);
// Offers an update only after a successful fetch at this start.
void CheckForNewVersion(main_window::Context& m, bool serverFileFetched);
void PromptPluginUpdate(main_window::Context& m, DownloadMechanism& d);

}  // namespace vel
