// The program image of the main program vel.
#include "browser/start_program.h"
#include "launcher/program_image.h"

const vel::ProgramImage kProgramImage = {
    {'W', 'J', 0, 0},
    "vel",
    &vel::StartProgram,
};
