// The program image of the updater FTP.
#include "launcher/program_image.h"
#include "updater/updater_program.h"

const vel::ProgramImage kProgramImage = vel::MakeProgramImage("FTP", &vel::StartUpdater);
