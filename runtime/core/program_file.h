// What putting a program in place takes beyond reading and writing files:
// two files that trade places in one step, and a file that may be run.
// Windows has no such step: there Exchange always gives false
// (program_file_win.cpp).
#pragma once

#include <string>

namespace vel::files {

// Swaps two existing files in one step of the file system: at every moment
// each name holds one of the two files, whole, with its own permission bits.
// False, with both left as they were, when either is missing or not a
// regular file, or the file system cannot exchange names.
bool Exchange(const std::string& firstNativePath, const std::string& secondNativePath);

// Lets whoever may read the regular file also run it (its run bits follow
// its read bits). False when the file is missing or its mode cannot change.
bool MakeExecutable(const std::string& nativePath);

}  // namespace vel::files
