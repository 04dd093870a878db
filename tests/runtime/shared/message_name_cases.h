// Pairs of message names and whether they name the same message, as data:
// the folding rule's own tests, each runtime's RegisterWindowMessage and the
// vel-handoff sender all run this table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vel::message_name_cases {

struct Case {
  std::string name;
  std::string first;   // UTF-8
  std::string second;  // UTF-8
  bool same = false;
};

std::vector<Case> Cases();

inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

}  // namespace vel::message_name_cases
