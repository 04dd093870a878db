#include "launcher/start_routine.h"

#include "launcher/launcher_platform.h"

namespace vel::launcher {
namespace {

constexpr const char* kRuntimeBesideProgram = "corert.fnr";
constexpr const char* kInstalledRuntime = "corert.fne";
constexpr const char* kInstallKey = "Software\\Tarnwick\\Ost\\Install";
constexpr const char* kInstallPathValue = "Path";
constexpr const char* kStartEntryName = "GetStartEntry";
constexpr int kFailureExitCode = -1;

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// The runtime in the program's own folder, which always wins.
LibraryHandle LoadRuntimeBesideProgram() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  return OpenLibrary(folder + kRuntimeBesideProgram);
}

// The installed runtime, in the folder that the registry names.
LibraryHandle LoadInstalledRuntime() {
  std::optional<std::string> folder = ReadUserRegistryValue(kInstallKey, kInstallPathValue);
  if (!folder) return nullptr;
  if (!EndsWithSeparator(*folder)) *folder += PathSeparator();
  return OpenLibrary(*folder + kInstalledRuntime);
}

// Runs the program in the runtime; false when the runtime has no start entry
// or refuses the image.
bool HandOver(LibraryHandle runtime, const ProgramImage& image) {
  const auto getStartEntry =
      reinterpret_cast<GetStartEntryFunction>(FindFunction(runtime, kStartEntryName));
  if (getStartEntry == nullptr) return false;
  const StartRoutine start = getStartEntry(kStartEntryCode);
  return start != nullptr && start(&image) == 0;
}

int Fail() {
  ReportFailure("Error", "Not found the kernel library or the kernel library is invalid!");
  return kFailureExitCode;
}

}  // namespace

int RunStartRoutine(const ProgramImage& image) {
  LibraryHandle runtime = LoadRuntimeBesideProgram();
  if (runtime == nullptr) runtime = LoadInstalledRuntime();
  if (runtime == nullptr) return Fail();
  if (!HandOver(runtime, image)) {
    CloseLibrary(runtime);
    return Fail();
  }
  return 0;
}

}  // namespace vel::launcher
