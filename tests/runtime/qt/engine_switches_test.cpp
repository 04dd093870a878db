// The switches the web engine is started with: ours are added, and what the
// user already gave in QTWEBENGINE_CHROMIUM_FLAGS decides where it speaks.
#include "runtime/qt/widgets/engine_switches.h"

#include <gtest/gtest.h>

#include <string>

namespace vel::qt {
namespace {

const std::string kLimit = "--renderer-process-limit=" + std::to_string(kRendererProcessLimit);
const std::string kOurModel = "--process-per-site " + kLimit + " --disable-site-isolation-trials";

TEST(EngineSwitches, AddOursWhereTheUsersSwitchesLeaveTheChoiceOpen) {
  struct Case {
    std::string given, expected;
  } const cases[] = {
      {"", "--lang=zh-CN " + kOurModel},
      {"--lang=en-US", "--lang=en-US " + kOurModel},
      {"--enable-logging --v=1", "--enable-logging --v=1 --lang=zh-CN " + kOurModel},
      {"--renderer-process-limit=9",
       "--renderer-process-limit=9 --lang=zh-CN --process-per-site --disable-site-isolation-trials"},
      {"--disable-site-isolation-trials",
       "--disable-site-isolation-trials --lang=zh-CN --process-per-site " + kLimit},
      {"--single-process", "--single-process --lang=zh-CN"},
      {"--process-per-tab", "--process-per-tab --lang=zh-CN"},
      {"--site-per-process --lang=de", "--site-per-process --lang=de"},
      {"--process-per-site", "--process-per-site --lang=zh-CN"},
      // A longer switch that starts with the same letters is another switch.
      {"--process-per-site-instance", "--process-per-site-instance --lang=zh-CN " + kOurModel},
  };
  for (const Case& c : cases) EXPECT_EQ(EngineSwitches(c.given), c.expected) << c.given;
}

TEST(EngineSwitches, NeverFreezeOrThrottleBackgroundPages) {
  const std::string switches = EngineSwitches("");
  for (const char* word : {"freez", "throttl", "discard", "background"}) {
    EXPECT_EQ(switches.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace vel::qt
