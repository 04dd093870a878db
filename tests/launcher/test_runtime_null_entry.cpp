// A stand-in for corert whose start entry gives no start routine.
#include "launcher/program_image.h"
#include "tests/launcher/test_runtime_unload.h"

extern "C" __attribute__((visibility("default"))) vel::StartRoutine GetStartEntry(int) {
  return nullptr;
}
