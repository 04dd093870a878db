// Starting a program on Windows.
#pragma once

#include <string>

namespace vel::win {

// Starts the program at a native path (UTF-8) with no arguments, in its own
// folder, without waiting for it (CreateProcessW); false when it did not
// start.
bool StartDetachedProgram(const std::string& nativePath);

}  // namespace vel::win
