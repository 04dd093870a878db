/*
 * Linux versions of the program-file helpers. Each first checks with lstat that the path is itself
 * a regular file, so a symbolic link is refused, not followed.
 */
#include "runtime/core/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

namespace vel::files {
namespace {

bool IsRegularFile(const std::string& nativePath, struct stat& status) {
  return ::lstat(nativePath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool Exchange(const std::string& firstNativePath, const std::string& secondNativePath) {
  struct stat first {
  }, second{};
  if (!IsRegularFile(firstNativePath, first) || !IsRegularFile(secondNativePath, second)) {
    return false;
  }
  // RENAME_EXCHANGE swaps both names in one renameat2 call. Where the file system cannot do this,
  // the call fails and both files stay as they were.
  return ::renameat2(AT_FDCWD, firstNativePath.c_str(), AT_FDCWD, secondNativePath.c_str(),
                     RENAME_EXCHANGE) == 0;
}

bool MakeExecutable(const std::string& nativePath) {
  struct stat status {};
  if (!IsRegularFile(nativePath, status)) return false;
  const mode_t readBits = status.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  // Each read bit shifted right by two lands on the matching run bit: 0644 has read bits 0444,
  // giving 0111 and so 0755. The 07777 mask keeps the set-id and sticky bits.
  const mode_t mode = (status.st_mode & 07777) | (readBits >> 2);
  return ::chmod(nativePath.c_str(), mode) == 0;
}

}  // namespace vel::files
