// The maker's server file: its download at start, the tool captions, the
// version check and the plug-in update prompt.
#pragma once

#include <string>

#include "browser/program.h"

namespace vel {

inline constexpr const char* CurrentVersionNumber = "2";

void FetchServerIni(Program& p);
std::string ReadServerValue(Program& p, const std::string& section, const std::string& key);
void ApplyToolCaptions(Program& p);
void CheckForNewVersion(Program& p);
void PromptPluginUpdate(Program& p);

}  // namespace vel
