// Shared by the test runtimes: a runtime that is unloaded without having run
// a program says so on stderr, so a test sees whether and when the launcher
// released it.
#pragma once

#include <cstdio>

namespace {

bool programRan = false;

__attribute__((destructor)) void ReportUnload() {
  if (programRan) return;
  std::fputs("test runtime unloaded\n", stderr);
  std::fflush(stderr);
}

}  // namespace
