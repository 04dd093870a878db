// The program image that a launcher hands to the runtime, and the runtime's
// start entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/api/services.h"

namespace vel {

// The version of the runtime interface (runtime_services.h and api/) that
// this build implements or needs. The interface only grows at its ends (see
// runtime_services.h); every step it grows by adds one here.
inline constexpr std::uint32_t kRuntimeInterfaceVersion = 4;

inline constexpr unsigned char kImageMagic[4] = {'W', 'J', 0, 0};

// The code that GetStartEntry answers with the start routine.
inline constexpr int kStartEntryCode = 1000;

// Laid out once and for all: a later field is appended after the last one.
struct ProgramImage {
  unsigned char magic[4];
  const char* name;                       // "vel" or "FTP"
  void (*entry)(Runtime& runtime);        // the program's start routine
  std::uint32_t interfaceVersion;         // the runtime interface the program needs
};

// Each field stays where the first layout put it.
static_assert(offsetof(ProgramImage, magic) == 0);
static_assert(offsetof(ProgramImage, name) == alignof(const char*));
static_assert(offsetof(ProgramImage, entry) == offsetof(ProgramImage, name) + sizeof(const char*));
static_assert(offsetof(ProgramImage, interfaceVersion) ==
              offsetof(ProgramImage, entry) + sizeof(void (*)(Runtime&)));

// The image of a program built against this interface.
constexpr ProgramImage MakeProgramImage(const char* name, void (*entry)(Runtime& runtime)) {
  return {{kImageMagic[0], kImageMagic[1], kImageMagic[2], kImageMagic[3]},
          name,
          entry,
          kRuntimeInterfaceVersion};
}

// The runtime runs an image that carries the magic and a start routine and
// needs no newer interface than the runtime implements; an older one is a
// part of the newer, which only ever grew at its ends.
inline bool ImageIsUsable(const ProgramImage* image) {
  return image != nullptr && std::memcmp(image->magic, kImageMagic, sizeof kImageMagic) == 0 &&
         image->entry != nullptr && image->interfaceVersion <= kRuntimeInterfaceVersion;
}

// GetStartEntry(kStartEntryCode) gives this routine; it returns 0 when the
// program ran, non-zero when it refused the image.
using StartRoutine = int (*)(const ProgramImage* image);

}  // namespace vel

extern "C" {
using GetStartEntryFunction = vel::StartRoutine (*)(int code);
}
