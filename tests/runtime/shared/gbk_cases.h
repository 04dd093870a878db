// UTF-8 <-> GBK conversion as data: the converter's own tests and each
// runtime's ToGbk / FromGbk run this table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vel::gbk_cases {

enum class Direction {
  Both,     // each side converts to the other
  ToGbk,    // utf8 converts to gbk, not back
  FromGbk,  // gbk converts to utf8, not back
};

struct Case {
  std::string name;
  std::string utf8;
  std::string gbk;
  Direction direction = Direction::Both;
};

std::vector<Case> Cases();

inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

}  // namespace vel::gbk_cases
