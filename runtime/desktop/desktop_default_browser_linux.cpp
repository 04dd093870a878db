#include "runtime/desktop/desktop_default_browser_linux.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "runtime/core/atomic_file.h"
#include "runtime/desktop/desktop_starter_link_linux.h"
#include "runtime/desktop/mime_apps_list.h"

namespace vel::desktop {
namespace {

namespace fs = std::filesystem;

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside a quoted Exec argument.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
  if (std::string home = Environment("HOME"); !home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below the home folder.
std::string BaseFolder(const char* variable, const char* belowHome) {
  const std::string value = Environment(variable);
  if (!value.empty() && value.front() == '/') return value;
  return HomeFolder() + "/" + belowHome;
}

// The escapes of a desktop entry string value.
std::string EscapeStringValue(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '\t')
      escaped += "\\t";
    else if (c == '\r')
      escaped += "\\r";
    else
      escaped += c;
  }
  return escaped;
}

std::string QuoteIfReserved(std::string_view argument) {
  if (argument.find_first_of(kReservedInExec) == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  for (const char c : argument) {
    if (kEscapedInQuotes.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DoublePercent(std::string_view text) {
  std::string doubled;
  for (const char c : text) {
    doubled += c;
    if (c == '%') doubled += '%';
  }
  return doubled;
}

// The contents to edit: "" for a file that does not exist yet, nullopt for
// one that exists but cannot be read (it must not be overwritten).
std::optional<std::string> ContentsForRewrite(const std::string& path) {
  if (auto contents = files::ReadWhole(path)) return contents;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return std::string();
  return std::nullopt;
}

bool WriteWithFolder(const std::string& path, const std::string& contents) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  return files::WriteAtomically(path, contents);
}

bool InstallDesktopEntry(const std::string& programPath, const UserFiles& files) {
  return WriteWithFolder(files.applicationsFolder + "/" + kDesktopId,
                         DesktopEntryText(programPath, ExecTarget(programPath, files)));
}

bool EditDefaults(const std::string& mimeAppsList, bool restore) {
  const std::optional<std::string> contents = ContentsForRewrite(mimeAppsList);
  if (!contents) return false;
  const std::string edited = restore
                                 ? RemoveDefaultHandler(*contents, BrowserMimeTypes(), kDesktopId)
                                 : AddDefaultHandler(*contents, BrowserMimeTypes(), kDesktopId);
  return edited == *contents || WriteWithFolder(mimeAppsList, edited);
}

}  // namespace

const std::vector<std::string>& BrowserMimeTypes() {
  static const std::vector<std::string> types = {
      "x-scheme-handler/http",  "x-scheme-handler/https", "text/html",
      "application/x-mswinurl", "multipart/related",
  };
  return types;
}

UserFiles UserFilesFromEnvironment() {
  return {BaseFolder("XDG_DATA_HOME", ".local/share") + "/applications",
          BaseFolder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list",
          BaseFolder("XDG_DATA_HOME", ".local/share") + "/vel"};
}

std::string ExecArgument(const std::string& programPath) {
  return EscapeStringValue(DoublePercent(QuoteIfReserved(programPath)));
}

// The entry names no MIME types of its own: vel handles the browser types
// only while mimeapps.list makes it their default, so taking it out of the
// defaults leaves no association behind that could still choose it.
std::string DesktopEntryText(const std::string& programPath) {
  return DesktopEntryText(programPath, programPath);
}

std::string DesktopEntryText(const std::string& programPath, const std::string& execPath) {
  const std::string name = fs::path(programPath).stem().string();
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  entry += "Name=" + EscapeStringValue(name.empty() ? "vel" : name) + "\n";
  entry += "GenericName=Web Browser\nGenericName[zh_CN]=网页浏览器\n";
  entry += "Exec=" + ExecArgument(execPath) + " %u\n";
  entry += "Terminal=false\nCategories=Network;WebBrowser;\n";
  return entry;
}

std::string ExecTarget(const std::string& programPath, const UserFiles& files) {
  if (programPath.find_first_of(kReservedInExec) == std::string::npos) return programPath;
  const std::string link = files.starterFolder + "/" + kStarterLinkName;
  return PointStarterLink(programPath, link) ? link : programPath;
}

bool SetDefaultBrowser(const std::string& programPath, bool restore, const UserFiles& files) {
  const bool entryWritten = restore || InstallDesktopEntry(programPath, files);
  const bool defaultsWritten = EditDefaults(files.mimeAppsList, restore);
  return entryWritten && defaultsWritten;
}

}  // namespace vel::desktop
