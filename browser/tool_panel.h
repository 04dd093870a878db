// Layout of MainWindow and the tool panel's show and hide.
#pragma once

#include "browser/program.h"

namespace vel {

void LayOutMainWindow(Program& p);
void HideToolPanel(Program& p);
void ShowToolPanel(Program& p);

}  // namespace vel
