// An archive whose placement onto drive D was decided and then killed: the
// runtime finishes it when the next program starts, before the program looks
// at its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/launcher/child_process.h"
#include "tests/runtime/interruptions/interrupted_writers.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace vel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(InterruptedUnpacking, TheNextStartFinishesADecidedPlacement) {
  const interruptions::Writer unpack = interruptions::UnpackWriter();
  TempFolder root;
  // The decided moment is short: on a busy machine the unpacking may run
  // past it before it is seen; then it is tried again on a fresh folder.
  std::string scratch;
  bool caught = false;
  for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
    scratch = root / ("scratch" + std::to_string(attempt));
    fs::create_directories(scratch);
    unpack.prepare(scratch);
    ForkedChild child([&] { return unpack.write(scratch); });
    SpinUntil([&] { return unpack.worstMoment(scratch) || !child.Running(); }, 10s);
    child.Kill();
    caught = unpack.worstMoment(scratch) && interruptions::StateOf(scratch) != unpack.newState;
  }
  ASSERT_TRUE(caught) << "the unpacking was never killed at its decided moment";

  const std::string program = root / "Lumora浏览器.exe";
  fs::copy_file(TEST_LAUNCHER_GOOD, program);
  fs::copy_file(CORERT_PATH, root / "corert.fnr");
  const ChildResult result = RunChild(program, {},
                                      {{"VEL_DRIVE_D", scratch + "/drive"},
                                       {"VEL_REGISTRY", root / "registry.reg"},
                                       {"HOME", root / "home"},
                                       {"XDG_CONFIG_HOME", root / "config"},
                                       {"XDG_DATA_HOME", root / "data"},
                                       {"XDG_CACHE_HOME", root / "cache"},
                                       {"QT_QPA_PLATFORM", "offscreen"}},
                                      30s);
  ASSERT_TRUE(result.started);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(interruptions::StateOf(scratch), unpack.newState);
}

}  // namespace
}  // namespace vel::testing
