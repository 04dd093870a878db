// The running program's own path and arguments, as the system started it.
#pragma once

#include <string>
#include <vector>

namespace vel::process {

std::string OwnExecutablePath();
// The arguments after the program's own path.
std::vector<std::string> OwnArguments();

}  // namespace vel::process
