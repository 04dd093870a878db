// The launcher's start routine: finds the runtime library and hands it the
// program image.
#pragma once

#include "runtime/runtime_services.h"

namespace vel::launcher {

// Gives the process exit code: 0 after the program ran, -1 when no usable
// runtime was found or the runtime refused the image (the user has then been
// told).
int RunStartRoutine(const ProgramImage& image);

}  // namespace vel::launcher
