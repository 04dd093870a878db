#include "runtime/core/partial_file.h"

#include "runtime/core/atomic_file.h"
#include "runtime/core/leftover_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace vel::files {
namespace {

constexpr std::size_t kSuffixLength = 6;
constexpr std::uint64_t kWriteBackStep = 8 << 20;

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix.push_back(kLetters[pick(device)]);
  return suffix;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PartPrefixOf(const std::string& target) {
  const auto slash = target.rfind('/');
  return (slash == std::string::npos ? target : target.substr(slash + 1)) + ".part-";
}

}  // namespace

bool PartialFile::Open(const std::string& target) {
  Discard();
  if (target.empty()) return false;
  RemoveLeftovers(DirectoryOf(target), PartPrefixOf(target), kSuffixLength);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = target + ".part-" + RandomSuffix();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
    if (fd < 0) continue;
    if (ClaimTemporary(fd, path)) {
      fd_ = fd;
      written_ = writingBack_ = 0;
      path_ = path;
      target_ = target;
      return true;
    }
    ::close(fd);
  }
  return false;
}

bool PartialFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0 || !WriteAll(fd_, std::string_view(data, size))) return false;
  written_ += size;
  if (written_ - writingBack_ >= kWriteBackStep) StartWriteBack();
  return true;
}

// Only starts the writing: a download is not held up by the disk. Where the
// system has no such call, the flush at the end does all of it.
void PartialFile::StartWriteBack() {
#if defined(__linux__)
  ::sync_file_range(fd_, static_cast<off64_t>(writingBack_),
                    static_cast<off64_t>(written_ - writingBack_), SYNC_FILE_RANGE_WRITE);
#endif
  writingBack_ = written_;
}

// The file stays open, and so held, until it has the target's name: a sweep
// by another run never takes it in between.
bool PartialFile::Commit() {
  if (fd_ < 0) return false;
  const bool placed = ::fsync(fd_) == 0 && std::rename(path_.c_str(), target_.c_str()) == 0;
  if (!placed) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  return placed;
}

void PartialFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace vel::files
