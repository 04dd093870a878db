// Reading a ZIP archive's directory and deciding, before anything is written,
// whether all of it may be unpacked below a target directory.
//
// An archive is refused whole when any entry: has an absolute path, a drive
// letter, or a ".." step (with "/" or "\"); is a symbolic link or another
// special file; is encrypted or compressed in a way that cannot be read; has a
// name another entry already has, or is a file where another entry needs a
// folder; would replace a folder of the target, or needs a folder where the
// target has a file; or when the declared sizes add up to more than 4 GiB.
#pragma once

#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/zip/zip_extract.h"

namespace vel::zip {

inline constexpr std::uint64_t kMaxTotalSize = std::uint64_t{4} << 30;

struct PlannedEntry {
  std::uint64_t index = 0;
  std::string path;        // relative, UTF-8, steps joined by "/"
  std::uint64_t size = 0;  // the declared size once unpacked
  int mode = -1;           // Unix permission bits to give the file; -1: a new file's default
};

struct Plan {
  std::vector<PlannedEntry> files;
  std::vector<std::string> directories;  // every folder the entries need, parents first
  std::string refusal;                   // empty when the archive may be unpacked
};

Plan PlanExtraction(zip_t* archive, const std::string& targetDirectory, NameDecoder fromGbk);

// An entry's name as UTF-8: GBK unless the archive marks the name as UTF-8.
std::string EntryName(zip_t* archive, std::uint64_t index, NameDecoder fromGbk);

// The relative path that an entry name stands for, with "\" and "/" both
// separating; nothing when the name would leave the target or cannot be a
// file name here. `directory` tells whether the name ends with a separator.
std::optional<std::string> SafeRelativePath(const std::string& name, bool& directory);

}  // namespace vel::zip
