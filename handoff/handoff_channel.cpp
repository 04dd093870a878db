#include "handoff/handoff_channel.h"

namespace vel {

// The hand-off transport is not wired yet: nothing is received.
void SubclassMainWindow(Program& p) { (void)p; }

bool RegisterHandoffChannel(Program& p, const std::string& name, std::function<void()> callback) {
  (void)p;
  (void)name;
  (void)callback;
  return false;
}

std::string FindHandOffData(Program& p, const std::string& name) {
  (void)p;
  (void)name;
  return {};
}

}  // namespace vel
