// What the user typed into the address box: an address to open, or words to
// search for.
#pragma once

#include <string>

namespace vel {

// Text is an address unless it holds a blank or has none of a scheme
// ("http:", "about:"), a dot, "localhost" or a drive letter ("D:\").
bool LooksLikeAddress(const std::string& text);

// The search engine's result page for the words, percent-encoded as UTF-8.
std::string SearchAddress(const std::string& words);

// The address that a go opens for the trimmed text of the address box.
std::string AddressToOpen(const std::string& text);

}  // namespace vel
