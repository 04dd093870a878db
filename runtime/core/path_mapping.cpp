/*
 * Maps program paths written the Windows way onto native paths. Separators fold into single "/"
 * characters, and a leading drive letter is replaced by a directory chosen from environment
 * variables, with a fallback under the data home. ToNative sends drive paths through
 * DriveDirectory, which creates the directory. ExistingDriveDirectory resolves the same directory
 * but returns it only when it already exists.
 */
#include "runtime/core/path_mapping.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vel::paths {
namespace {

// ASCII only: bytes of GBK or UTF-8 characters are never letters, so a path starting with such a
// character followed by ":" is not a drive.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

// "\" and "/" both become one "/", however many stand together.
std::string WithSlashes(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    // A separator right after another is dropped: "a\\\b//c" gives "a/b/c", and a leading
    // "\\server" becomes "/server".
    if (c == '/' && !result.empty() && result.back() == '/') continue;
    result.push_back(c);
  }
  return result;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Where drives live when no variable names the drive itself.
std::filesystem::path DataHome() {
  const std::filesystem::path xdg = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset.
  if (xdg.is_absolute()) return xdg;
  const std::string home = Environment("HOME");
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share";
  std::error_code error;
  return std::filesystem::temp_directory_path(error);
}

std::string ConfiguredDriveDirectory(char letter) {
  // The variable name uses the upper-case letter and the default folder the lower-case one, so "d"
  // and "D" always give the same directory.
  const std::string variable = std::string("VEL_DRIVE_") + ToUpper(letter);
  const std::string configured = Environment(variable.c_str());
  if (!configured.empty()) return configured;
  const std::string name = std::string("drive_") + ToLower(letter);
  return (DataHome() / "vel" / name).string();
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DriveDirectory(char letter) {
  if (!IsAsciiLetter(letter)) return {};
  const std::string directory = WithoutTrailingSlash(WithSlashes(ConfiguredDriveDirectory(letter)));
  std::error_code error;
  // A creation error is ignored; the path is returned either way.
  std::filesystem::create_directories(directory, error);
  return directory;
}

std::string ExistingDriveDirectory(char letter) {
  if (!IsAsciiLetter(letter)) return {};
  const std::string directory = WithoutTrailingSlash(WithSlashes(ConfiguredDriveDirectory(letter)));
  std::error_code error;
  return std::filesystem::is_directory(directory, error) ? directory : std::string();
}

std::string ToNative(std::string_view programPath) {
  if (!StartsWithDrive(programPath)) return WithSlashes(programPath);
  const std::string drive = DriveDirectory(programPath[0]);
  const std::string rest = WithSlashes(programPath.substr(2));
  // "D:" leaves rest "" and "D:\" leaves "/". "D:x" and "D:\x" both end as drive + "/x"; the
  // second has its doubled slash from drive + "/" + "/x" collapsed by WithSlashes.
  if (rest.empty() || rest == "/") return drive;
  return WithSlashes(drive + "/" + rest);
}

}  // namespace vel::paths
