/*
 * Holds per-host zoom percentages in a map read from the profile folder's file on first use.
 * Lookups read the map, and each real change rewrites the whole file atomically from it, one line
 * per host in the map's sorted order.
 */
#include "runtime/qt/widgets/site_zoom_levels.h"

#include <map>
#include <string>

#include "runtime/core/atomic_file.h"
#include "runtime/qt/widgets/web_profile.h"

namespace vel::qt {
namespace {

using Levels = std::map<std::string, int>;

constexpr int kLowest = 25;
constexpr int kHighest = 500;

std::string LevelsPath() { return (WebProfileFolder() + "/zoom.txt").toStdString(); }

// A line that is not "host<TAB>percent" with a level in range is skipped.
void ReadLine(const std::string& line, Levels& levels) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0) return;
  const std::string number = line.substr(tab + 1);
  // At most three digits keeps std::stoi within int and rejects signs and spaces; leading zeros
  // pass, so "080" reads as 80.
  if (number.empty() || number.size() > 3 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return;
  }
  const int percent = std::stoi(number);
  // A later line for the same host overwrites an earlier one.
  if (percent >= kLowest && percent <= kHighest) levels[line.substr(0, tab)] = percent;
}

// Read once per run, then kept here and written through on every change.
Levels& KnownLevels() {
  static Levels levels =
      ParseSiteZoomLevels(files::ReadWhole(LevelsPath()).value_or(std::string()));
  return levels;
}

}  // namespace

std::map<std::string, int> ParseSiteZoomLevels(const std::string& text) {
  Levels levels;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ReadLine(text.substr(start, end - start), levels);
    // Steps past the newline; a last line without one ends at the text's end.
    start = end + 1;
  }
  return levels;
}

std::optional<int> SiteZoomLevel(const QString& host) {
  const auto found = KnownLevels().find(host.toStdString());
  if (found == KnownLevels().end()) return std::nullopt;
  return found->second;
}

void RememberSiteZoomLevel(const QString& host, int percent) {
  const std::string site = host.toStdString();
  // A host holding a tab or line break would break the file's line format, so it is not kept.
  if (site.empty() || site.find_first_of("\t\r\n") != std::string::npos) return;
  Levels& levels = KnownLevels();
  const auto found = levels.find(site);
  // Nothing changes when 100 is asked for a host not kept, or another level equals the kept one,
  // so the file is not written.
  if (percent == 100 ? found == levels.end() : found != levels.end() && found->second == percent) {
    return;
  }
  if (percent == 100) levels.erase(found);
  else levels[site] = percent;
  std::string text;
  for (const auto& [name, level] : levels) text += name + "\t" + std::to_string(level) + "\n";
  files::WriteAtomically(LevelsPath(), text);
}

}  // namespace vel::qt
