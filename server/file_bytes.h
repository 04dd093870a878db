// A served file's bytes, read whole at each request so that it may change
// between requests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velsite {

// Read in large blocks rather than byte by byte (the friend directory alone
// is several megabytes); none when the file cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

}  // namespace velsite
