// The executables need nothing but the C and C++ system libraries: no GUI
// library, and never the runtime, which the launcher finds at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/launcher/child_process.h"

namespace vel::testing {
namespace {

const char* const kSystemLibraries[] = {"libc.so.",     "libm.so.",  "libstdc++.so.",
                                        "libgcc_s.so.", "libdl.so.", "libpthread.so.",
                                        "ld-linux"};

// The NEEDED entries of an executable's dynamic section.
std::vector<std::string> NeededLibraries(const std::string& executable) {
  const ChildResult result = RunChild("readelf", {"--dynamic", "--wide", executable},
                                      {{"LC_ALL", "C"}}, std::chrono::seconds(30));
  EXPECT_TRUE(result.started && !result.timedOut && result.exitCode == 0) << result.errors;
  std::vector<std::string> needed;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const auto open = line.find("Shared library: [");
    if (line.find("(NEEDED)") == std::string::npos || open == std::string::npos) continue;
    const auto start = open + sizeof("Shared library: [") - 1;
    needed.push_back(line.substr(start, line.find(']', start) - start));
  }
  return needed;
}

bool IsSystemLibrary(const std::string& name) {
  for (const char* prefix : kSystemLibraries) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

void ExpectOnlySystemLibraries(const std::string& executable) {
  ASSERT_TRUE(std::filesystem::exists(executable)) << executable << " has not been built";
  const auto needed = NeededLibraries(executable);
  EXPECT_FALSE(needed.empty()) << executable;
  for (const auto& library : needed) {
    EXPECT_TRUE(IsSystemLibrary(library)) << executable << " needs " << library;
  }
}

TEST(LauncherDependencies, TestLaunchersNeedOnlySystemLibraries) {
  ExpectOnlySystemLibraries(TEST_LAUNCHER_GOOD);
  ExpectOnlySystemLibraries(TEST_LAUNCHER_WRONG_MAGIC);
  ExpectOnlySystemLibraries(TEST_LAUNCHER_NEWER_INTERFACE);
}

TEST(LauncherDependencies, DeliverablesNeedOnlySystemLibraries) {
  ExpectOnlySystemLibraries(VEL_EXE_PATH);
  ExpectOnlySystemLibraries(FTP_EXE_PATH);
}

}  // namespace
}  // namespace vel::testing
