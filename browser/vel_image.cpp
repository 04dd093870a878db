// The program image of the main program vel.
#include "browser/start_program.h"
#include "launcher/program_image.h"

const vel::ProgramImage kProgramImage = vel::MakeProgramImage("vel", &vel::StartProgram);
