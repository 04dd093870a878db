// Runs a program as a child process with a bounded wait.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace vel::testing {

struct ChildResult {
  bool started = false;
  bool timedOut = false;  // the child was killed when the time ran out
  int exitCode = -1;      // as the shell sees it (0..255); -1 after a signal
  std::string output;     // stdout
  std::string errors;     // stderr
};

// Starts `program` (searched on PATH when it has no slash) with the current
// environment changed by `environment` (an empty value removes the
// variable), collects its output and waits for it to end; a child still
// running after `limit` is killed.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment,
                     std::chrono::milliseconds limit);

}  // namespace vel::testing
