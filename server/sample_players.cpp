/*
 * Builds the sample player list by reading the file line by line and keeping only the lines that
 * split into exactly four tab-separated fields.
 */
#include "server/sample_players.h"

#include <fstream>
#include <sstream>
#include <string>

namespace velsite {
namespace {

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

}  // namespace

std::vector<Player> ReadSamplePlayers(const std::filesystem::path& file) {
  std::vector<Player> players;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return so that files with CRLF line ends give the same fields.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> fields = SplitAtTabs(line);
    // getline yields no empty last field, so "a\tb\tc\t" splits into three fields and the line is
    // skipped.
    if (fields.size() != 4) continue;
    players.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return players;
}

}  // namespace velsite
