#include "server/registration_log.h"

#include <cstdio>

namespace velsite {

// Control characters are replaced in a copy of the detail: ("timed out", "a\nb") logs "velsite:
// registration timed out a?b". The emptiness test uses the original detail, which has the same
// length.
void LogRegistration(const char* what, const std::string& detail) {
  std::string printable = detail;
  for (char& c : printable) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::fprintf(stderr, "velsite: registration %s%s%s\n", what, detail.empty() ? "" : " ",
               printable.c_str());
  std::fflush(stderr);
}

}  // namespace velsite
