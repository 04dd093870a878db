// MainWindow as designed: its controls, menus and event bindings.
#pragma once

#include "browser/program.h"

namespace vel {

FormDef MainWindowForm(Program& p);

}  // namespace vel
