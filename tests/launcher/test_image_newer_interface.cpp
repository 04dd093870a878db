// The program image of the test launcher that a runtime refuses: all is
// right but the interface it needs, one newer than the runtime implements.
#include "launcher/program_image.h"

namespace {

void RunNothing(vel::Runtime&) {}

constexpr vel::ProgramImage NeedingTheNextInterface() {
  vel::ProgramImage image = vel::MakeProgramImage("test-newer-interface", &RunNothing);
  image.interfaceVersion = vel::kRuntimeInterfaceVersion + 1;
  return image;
}

}  // namespace

const vel::ProgramImage kProgramImage = NeedingTheNextInterface();
