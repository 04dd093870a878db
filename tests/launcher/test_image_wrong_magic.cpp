// The program image of the test launcher that a runtime refuses: all is
// right but the magic.
#include "launcher/program_image.h"

namespace {
void RunNothing(vel::Runtime&) {}
}  // namespace

const vel::ProgramImage kProgramImage = {
    {'W', 'X', 0, 0}, "test-wrong-magic", &RunNothing, vel::kRuntimeInterfaceVersion};
