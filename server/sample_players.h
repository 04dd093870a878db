// The demo site's sample players: a UTF-8 text file, one player a line with
// the four fields separated by tabs; blank lines and lines starting with "#"
// are skipped.
#pragma once

#include <filesystem>
#include <vector>

#include "server/player.h"

namespace velsite {

// A missing file gives no players; a line without four fields is skipped.
std::vector<Player> ReadSamplePlayers(const std::filesystem::path& file);

}  // namespace velsite
