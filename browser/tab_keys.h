// MainWindow's keys: tabs, the address box and the current page, as in every
// browser. Each runs the routine its toolbar button or tab gesture runs.
#pragma once

#include <vector>

#include "browser/program.h"

namespace vel {

// Ctrl+T: a blank tab, with the caret in the address box.
void OpenBlankTab(Program& p);
// Ctrl+W, Ctrl+F4.
void CloseCurrentTab(Program& p);
// Ctrl+Tab (+1) and Ctrl+Shift+Tab (-1), round the ends.
void SelectNeighbourTab(Program& p, int step);
// Ctrl+1 to Ctrl+8 select that tab when there is one; Ctrl+9 the last.
void SelectTabByNumber(Program& p, int number);
// Ctrl+L, F6, Alt+D.
void SelectAddressText(Program& p);

std::vector<ShortcutDef> MainWindowShortcuts(Program& p);

}  // namespace vel
