// The program image of the test launcher that a runtime accepts.
#include "launcher/program_image.h"

namespace {
void RunNothing(vel::Runtime&) {}
}  // namespace

const vel::ProgramImage kProgramImage = vel::MakeProgramImage("test-good", &RunNothing);
