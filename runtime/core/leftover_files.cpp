#include "runtime/core/leftover_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vel::files {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `fd`.
bool StillNames(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

// Removes one leftover unless a writer holds it. The lock taken here keeps a
// writer that is just claiming the same file from going on with it.
void RemoveIfUnclaimed(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      StillNames(fd, path)) {
    unlink(path.c_str());
  }
  close(fd);
}

}  // namespace

bool ClaimTemporary(int fd, const std::string& path) {
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return StillNames(fd, path);
}

bool IsTemporaryName(const std::string& name, const std::string& prefix,
                     std::size_t randomLength) {
  if (name.size() != prefix.size() + randomLength || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z');
                     });
}

void RemoveLeftovers(const std::string& directory, const std::string& prefix,
                     std::size_t randomLength) {
  DIR* folder = opendir(directory.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (IsTemporaryName(name, prefix, randomLength)) RemoveIfUnclaimed(directory + "/" + name);
  }
  closedir(folder);
}

}  // namespace vel::files
