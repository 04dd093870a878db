// The launcher's calls on Windows, all in their ANSI forms: paths are bytes
// of the ANSI code page, as GetModuleFileNameA gives them.
#include <string>

#include "launcher/launcher_platform.h"
#include "runtime/win/win32_api.h"

namespace vel::launcher {
namespace {

constexpr DWORD kFirstPathBuffer = 260;
constexpr DWORD kLongestPath = 32768;

// The running program's full path, however long: the buffer grows until
// the path fits.
std::string OwnPath() {
  for (DWORD size = kFirstPathBuffer; size <= kLongestPath; size *= 2) {
    std::string path(size, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
    if (length == 0) return {};
    if (length < size) return path.substr(0, length);
  }
  return {};
}

}  // namespace

std::string ProgramFolder() {
  const std::string path = OwnPath();
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

char PathSeparator() { return '\\'; }

LibraryHandle OpenLibrary(const std::string& path) {
  return reinterpret_cast<LibraryHandle>(LoadLibraryA(path.c_str()));
}

void* FindFunction(LibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

// The key is opened for reading (0x20019) and closed whatever the outcome.
// A value of any length is read whole; only string values count.
std::optional<std::string> ReadUserRegistryValue(const std::string& subKey,
                                                 const std::string& valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> value;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::string data(size, '\0');
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
      data.resize(size);
      while (!data.empty() && data.back() == '\0') data.pop_back();
      value = std::move(data);
    }
  }
  RegCloseKey(key);
  return value;
}

void ReportFailure(const std::string& caption, const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace vel::launcher
