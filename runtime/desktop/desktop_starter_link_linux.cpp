#include "runtime/desktop/desktop_starter_link_linux.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace vel::desktop {

namespace fs = std::filesystem;

bool PointStarterLink(const std::string& programPath, const std::string& linkPath) {
  std::error_code error;
  fs::create_directories(fs::path(linkPath).parent_path(), error);
  const std::string temporary = linkPath + ".new-" + std::to_string(getpid());
  fs::remove(temporary, error);
  if (symlink(programPath.c_str(), temporary.c_str()) != 0) return false;
  if (std::rename(temporary.c_str(), linkPath.c_str()) != 0) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace vel::desktop
