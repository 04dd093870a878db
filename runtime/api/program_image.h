// The program image that a launcher hands to the runtime, and the runtime's
// start entry.
#pragma once

#include "runtime/api/services.h"

namespace vel {

inline constexpr unsigned char kImageMagic[4] = {'W', 'J', 0, 0};

struct ProgramImage {
  unsigned char magic[4];
  const char* name;                       // "vel" or "FTP"
  void (*entry)(Runtime& runtime);        // the program's start routine
};

// GetStartEntry(1000) gives this routine; it returns 0 when the program ran,
// non-zero when it refused the image.
using StartRoutine = int (*)(const ProgramImage* image);

}  // namespace vel

extern "C" {
using GetStartEntryFunction = vel::StartRoutine (*)(int code);
}
