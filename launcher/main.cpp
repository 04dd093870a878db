// The process entry of both executables; each links its own program image.
#include "launcher/program_image.h"
#include "launcher/start_routine.h"

int main() { return vel::launcher::RunStartRoutine(kProgramImage); }
