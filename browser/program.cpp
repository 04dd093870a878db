/*
 * Binds the context's goToAddress to this program's GoToAddress.
 */
#include "browser/program.h"

#include "browser/tabs.h"

namespace vel {

Program::Program(Runtime& runtime) : main_window::Context(runtime) {
  goToAddress = [this] { GoToAddress(*this); };
}

}  // namespace vel
