/*
 * Fills the address box, then runs the go routine if the browser has set one.
 */
#include "main_window/main_window.h"

#include "main_window/control_names.h"

namespace vel::main_window {

void OpenAddress(Context& m, const std::string& address) {
  m.mainWindow->Any(kAddressBox).SetText(address);
  if (m.goToAddress) m.goToAddress();
}

}  // namespace vel::main_window
