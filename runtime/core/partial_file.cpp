#include "runtime/core/partial_file.h"

#include "runtime/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace vel::files {
namespace {

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix.push_back(kLetters[pick(device)]);
  return suffix;
}

}  // namespace

bool PartialFile::Open(const std::string& target) {
  Discard();
  if (target.empty()) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = target + ".part-" + RandomSuffix();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      path_ = path;
      target_ = target;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool PartialFile::Write(const char* data, std::size_t size) {
  return fd_ >= 0 && WriteAll(fd_, std::string_view(data, size));
}

bool PartialFile::Commit() {
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed || std::rename(path_.c_str(), target_.c_str()) != 0) {
    ::unlink(path_.c_str());
    path_.clear();
    return false;
  }
  path_.clear();
  return true;
}

void PartialFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace vel::files
