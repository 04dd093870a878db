#include "runtime/core/atomic_file.h"

#include "runtime/core/leftover_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vel::files {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr std::size_t kSuffixLength = 6;  // mkostemp's XXXXXX

// A symbolic link is followed to the file it names, so the link survives.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  return kNewFileMode;
}

// Makes the rename itself durable; a directory that refuses is no failure.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the temporary file; true when its bytes are on disk.
bool FillTemporary(int fd, std::string_view bytes, mode_t mode) {
  return fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
}

// A new temporary file named `prefix` + 6 random characters, held by this
// writer; -1 when none could be made.
int CreateTemporary(const std::string& prefix, std::string& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = prefix + "XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0 || ClaimTemporary(fd, path)) return fd;
    close(fd);
  }
  return -1;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool WriteAtomically(const std::string& nativePath, std::string_view bytes) {
  if (nativePath.empty()) return false;
  const std::string target = ResolveTarget(nativePath);
  const std::string directory = DirectoryOf(target);
  const std::string prefix = "." + BaseNameOf(target) + ".tmp-";
  RemoveLeftovers(directory, prefix, kSuffixLength);
  std::string temporary;
  const int fd = CreateTemporary(directory + "/" + prefix, temporary);
  if (fd < 0) return false;
  const bool placed = FillTemporary(fd, bytes, ModeFor(target)) &&
                      rename(temporary.c_str(), target.c_str()) == 0;
  if (!placed) unlink(temporary.c_str());
  close(fd);  // held until it has the target's name or is gone, so no sweep takes it
  if (!placed) return false;
  SyncDirectory(directory);
  return true;
}

std::optional<std::string> ReadWhole(const std::string& nativePath) {
  const int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return contents;
}

}  // namespace vel::files
