// The channel through which another process hands MainWindow an address.
#pragma once

#include <functional>
#include <string>

#include "browser/program.h"

namespace vel {

void SubclassMainWindow(Program& p);
bool RegisterHandoffChannel(Program& p, const std::string& name, std::function<void()> callback);
std::string FindHandOffData(Program& p, const std::string& name);

}  // namespace vel
