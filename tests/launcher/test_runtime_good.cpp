// A stand-in for corert that runs an image it can use: it records
// the image's name and the path it was loaded from in the file named by
// VEL_TEST_RUNTIME_MARKER.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "launcher/program_image.h"
#include "tests/launcher/test_runtime_unload.h"

namespace {

const char* OwnPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ReportUnload), &info) == 0) return "?";
  return info.dli_fname;
}

void WriteMarker(const char* imageName) {
  const char* markerPath = std::getenv("VEL_TEST_RUNTIME_MARKER");
  if (markerPath == nullptr) return;
  FILE* marker = std::fopen(markerPath, "w");
  if (marker == nullptr) return;
  std::fprintf(marker, "%s\n%s\n", imageName, OwnPath());
  std::fclose(marker);
}

int RunProgram(const vel::ProgramImage* image) {
  if (!vel::ImageIsUsable(image)) return 1;
  programRan = true;
  WriteMarker(image->name);
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vel::StartRoutine GetStartEntry(int code) {
  return code == vel::kStartEntryCode ? &RunProgram : nullptr;
}
