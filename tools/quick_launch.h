// QuickLaunchWindow: ten buttons that start programs of the user's choice,
// named and placed in "\自定标签.ini" beside the program.
#pragma once

#include <string>

#include "runtime/runtime_services.h"
#include "tools/tool_windows.h"

namespace vel {

// QuickLaunchWindowForm is declared with the other tool windows.

inline constexpr int kQuickLaunchEntries = 10;

// The controls of entry n (1 to 10). The form's numbering of the editor rows
// is irregular, so every entry names its controls here.
struct QuickLaunchEntryControls {
  std::string startButton;
  std::string nameBox;
  std::string pathBox;
  std::string nameLabel;
  std::string pathLabel;
};
QuickLaunchEntryControls QuickLaunchControls(int entry);

// What starts for a `路径` value: a value that is already absolute (a drive
// letter with ":\" or ":/", or a value starting with "/") as it stands, any
// other value appended to the program directory.
std::string QuickLaunchCommandLine(const std::string& programDirectory, const std::string& path);

void LoadQuickLaunchCaptions(Runtime& rt);
void ShowQuickLaunchEditor(Runtime& rt);
void SaveQuickLaunch(Runtime& rt);
void StartQuickLaunchEntry(Runtime& rt, int entry);

}  // namespace vel
