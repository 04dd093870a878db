// Unpacking a ZIP archive below a target directory, all or nothing.
//
// The archive's directory is checked first (see zip_plan.h). The files are
// then unpacked into a hidden staging folder inside the target, each checked
// against its declared size and checksum; only when every one is whole do
// they move to their places, replacing files of the same name, all or
// nothing even when the process is killed on the way (see zip_placement.h).
// A refused or damaged archive, or a disk that fills up, leaves the target as
// it was, with no partial files.
#pragma once

#include <string>
#include <string_view>

namespace vel::zip {

// Turns an entry name's GBK bytes into UTF-8 (the runtime's GBK conversion).
using NameDecoder = std::string (*)(std::string_view gbk);

struct ExtractResult {
  bool ok = false;
  std::string refusal;  // why nothing was unpacked; empty when ok
};

// Both paths are native.
ExtractResult ExtractArchive(const std::string& archivePath, const std::string& targetDirectory,
                             NameDecoder fromGbk);

}  // namespace vel::zip
