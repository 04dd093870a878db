// The folders a program asks the runtime for by number. Selector 11 is the
// scratch folder: a folder of the user's that the runtime keeps for
// temporary downloads, given without a trailing separator. No other
// selector names a folder: they give "".
#pragma once

#include <functional>
#include <string>

namespace vel::shared {

inline constexpr int kScratchFolderSelector = 11;

// `scratchFolder` is asked only for selector 11.
std::string SpecialFolder(int selector, const std::function<std::string()>& scratchFolder);

}  // namespace vel::shared
