// The program image that each executable carries and hands to the runtime.
#pragma once

#include "runtime/runtime_services.h"

// Defined by the program code of each executable (browser/ for vel, updater/ for FTP).
extern const vel::ProgramImage kProgramImage;
