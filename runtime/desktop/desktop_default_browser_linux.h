// Making vel the desktop's web browser on Linux: a desktop entry in the
// user's applications folder and the user's default handlers in
// mimeapps.list, the two places that xdg-open and the desktops consult.
#pragma once

#include <string>
#include <vector>

namespace vel::desktop {

// The file name (desktop file ID) of vel's desktop entry.
inline constexpr const char* kDesktopId = "vel.desktop";

// The web page and web address types whose default handler vel becomes.
const std::vector<std::string>& BrowserMimeTypes();

struct UserFiles {
  std::string applicationsFolder;  // $XDG_DATA_HOME/applications
  std::string mimeAppsList;        // $XDG_CONFIG_HOME/mimeapps.list
  std::string starterFolder;       // $XDG_DATA_HOME/vel, for the starter link
};

// From XDG_DATA_HOME and XDG_CONFIG_HOME when they hold absolute paths, else
// from the home folder (~/.local/share, ~/.config).
UserFiles UserFilesFromEnvironment();

// A program path as one argument of an Exec line: quoted when it holds a
// character that the desktop entry format reserves, "%" doubled, and escaped
// as a desktop entry string value.
std::string ExecArgument(const std::string& programPath);

// The desktop entry that starts programPath with the address to open.
std::string DesktopEntryText(const std::string& programPath);
// The same, started under another name (the starter link).
std::string DesktopEntryText(const std::string& programPath, const std::string& execPath);

// What the entry's Exec line names: programPath itself when its path needs no
// quotes, else the starter link in files.starterFolder, pointed at it.
std::string ExecTarget(const std::string& programPath, const UserFiles& files);

// restore false: installs vel's desktop entry and puts it first among the
// default handlers of the browser types. restore true: takes it out of those
// defaults again (other handlers stay) and leaves the desktop entry. Other
// lines of mimeapps.list stay as they are; each file is replaced atomically.
// False when a file could not be read or written.
bool SetDefaultBrowser(const std::string& programPath, bool restore, const UserFiles& files);

}  // namespace vel::desktop
