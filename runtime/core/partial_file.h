// A file that is written under a temporary name beside its target and takes
// the target's name only when it is complete: readers of the target see the
// old file or the whole new one, never a part. Not committed, it is removed;
// one that a killed run left behind is removed when the next one opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vel::files {

class PartialFile {
 public:
  PartialFile() = default;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile() { Discard(); }

  // Removes the "<target>.part-XXXXXX" files that no live writer holds (the
  // leftovers of killed runs), then creates and holds one of its own with the
  // permissions a new file gets.
  bool Open(const std::string& target);
  // Appends; the disk starts writing each few megabytes back as they come,
  // so that the flush at the end has little left to wait for.
  bool Write(const char* data, std::size_t size);
  // Flushes the file to disk, renames it onto the target and closes it.
  bool Commit();
  // Closes and removes the file; nothing when it is not open.
  void Discard();

  const std::string& Path() const { return path_; }

 private:
  void StartWriteBack();

  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::uint64_t writingBack_ = 0;  // bytes whose write-back has started
  std::string path_;
  std::string target_;
};

}  // namespace vel::files
