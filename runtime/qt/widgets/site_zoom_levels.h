// The zoom level the user chose for each site (host), kept in the profile's
// folder as "zoom.txt", one line "host<TAB>percent" per site, so that it
// holds across restarts. Sites at 100% are not kept.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>

namespace vel::qt {

std::optional<int> SiteZoomLevel(const QString& host);
// Keeps the level (100 forgets the site) and writes the file at once.
void RememberSiteZoomLevel(const QString& host, int percent);

// The levels such a file holds; a line that is not "host<TAB>percent" with a
// level from 25 to 500 is skipped.
std::map<std::string, int> ParseSiteZoomLevels(const std::string& text);

}  // namespace vel::qt
