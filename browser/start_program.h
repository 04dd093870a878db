// Start and end of the main program.
#pragma once

#include "browser/program.h"

namespace vel {

// The entry routine of the program image: runs the program to its end.
void StartProgram(Runtime& rt);

void InitGlobals(Program& p);
void ReleaseGlobals(Program& p);

}  // namespace vel
