/*
 * Linux forms of the launcher's platform calls: the program folder is read from the /proc/self/exe
 * link, libraries go through dlopen and dlsym, user registry values through the runtime's registry
 * store under HKEY_CURRENT_USER, and failures go to standard error.
 */
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "launcher/launcher_platform.h"
#include "runtime/core/registry_store.h"

namespace vel::launcher {

std::string ProgramFolder() {
  std::error_code error;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  const auto slash = path.rfind('/');
  // The folder keeps its trailing slash so a file name can be appended directly; a path with no
  // slash gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

char PathSeparator() { return '/'; }

LibraryHandle OpenLibrary(const std::string& path) {
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindFunction(LibraryHandle library, const char* name) { return dlsym(library, name); }

void CloseLibrary(LibraryHandle library) { dlclose(library); }

std::optional<std::string> ReadUserRegistryValue(const std::string& subKey,
                                                 const std::string& valueName) {
  return registry::ReadValue("HKEY_CURRENT_USER\\" + subKey, valueName);
}

void ReportFailure(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace vel::launcher
