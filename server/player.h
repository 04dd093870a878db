// One player of the friend directory, as the registration form sends it and
// the directory lists it. Text is UTF-8.
#pragma once

#include <string>

namespace velsite {

struct Player {
  std::string qq, farmLevel, pastureLevel, condition;
  bool operator==(const Player&) const = default;
};

}  // namespace velsite
