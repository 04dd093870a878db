// The folders a program asks the runtime for by number.
// kSpecialFolderUserScratch (11) is the scratch folder: a folder of the user's that the runtime keeps for
// temporary downloads, given without a trailing separator. No other
// selector names a folder: they give "".
#pragma once

#include <functional>
#include <string>

#include "runtime/api/services.h"

namespace vel::shared {

// `scratchFolder` is asked only for kSpecialFolderUserScratch.
std::string SpecialFolder(int selector, const std::function<std::string()>& scratchFolder);

}  // namespace vel::shared
