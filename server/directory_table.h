// The friend directory as the program reads it: an SQLCipher database keyed
// "6183" with the table "players" of four text fields, one row per player.
#pragma once

#include <filesystem>
#include <vector>

#include "server/player.h"

namespace velsite {

inline constexpr const char* kDirectoryKey = "6183";

// Writes the table file in the same directory first and renames it into
// place, so that a reader sees the old file or the new one, never half. The
// temporaries of writers that were killed on the way are removed first.
bool WriteDirectoryTable(const std::filesystem::path& file, const std::vector<Player>& players);

}  // namespace velsite
