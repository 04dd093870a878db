// The switches the web engine is started with: ours are added, and what the
// user already gave in QTWEBENGINE_CHROMIUM_FLAGS decides where it speaks;
// hidden pages are never frozen or discarded, nor their timers slowed to a
// minute's pace.
#include "runtime/qt/widgets/engine_switches.h"

#include <gtest/gtest.h>

#include <string>

namespace vel::qt {
namespace {

const std::string kLimit = "--renderer-process-limit=" + std::to_string(kRendererProcessLimit);
const std::string kOurModel = "--process-per-site " + kLimit + " --disable-site-isolation-trials";
const std::string kKeepTimers = std::string("--disable-features=") + kIntensiveTimerThrottling;

TEST(EngineSwitches, AddOursWhereTheUsersSwitchesLeaveTheChoiceOpen) {
  const std::string zh = "--lang=zh-CN " + kKeepTimers;
  struct Case {
    std::string given, expected;
  } const cases[] = {
      {"", zh + " " + kOurModel},
      {"--lang=en-US", "--lang=en-US " + kKeepTimers + " " + kOurModel},
      {"--enable-logging --v=1", "--enable-logging --v=1 " + zh + " " + kOurModel},
      {"--renderer-process-limit=9",
       "--renderer-process-limit=9 " + zh + " --process-per-site --disable-site-isolation-trials"},
      {"--disable-site-isolation-trials",
       "--disable-site-isolation-trials " + zh + " --process-per-site " + kLimit},
      {"--single-process", "--single-process " + zh},
      {"--process-per-tab", "--process-per-tab " + zh},
      {"--site-per-process --lang=de", "--site-per-process --lang=de " + kKeepTimers},
      {"--process-per-site", "--process-per-site " + zh},
      // A longer switch that starts with the same letters is another switch.
      {"--process-per-site-instance", "--process-per-site-instance " + zh + " " + kOurModel},
  };
  for (const Case& c : cases) EXPECT_EQ(EngineSwitches(c.given), c.expected) << c.given;
}

TEST(EngineSwitches, TheTimerFeatureJoinsTheUsersFeatureListsUnlessTheyNameIt) {
  const std::string model = " --lang=zh-CN " + kOurModel;
  struct Case {
    std::string given, expected;
  } const cases[] = {
      {"--disable-features=A", "--disable-features=A,IntensiveWakeUpThrottling" + model},
      {"--disable-features=A,B --enable-features=C",
       "--disable-features=A,B,IntensiveWakeUpThrottling --enable-features=C" + model},
      {"--disable-features=", "--disable-features=IntensiveWakeUpThrottling" + model},
      {"--enable-features=A,IntensiveWakeUpThrottling",
       "--enable-features=A,IntensiveWakeUpThrottling" + model},
      {"--disable-features=IntensiveWakeUpThrottling,A",
       "--disable-features=IntensiveWakeUpThrottling,A" + model},
      // A feature whose name only contains it is another feature.
      {"--enable-features=IntensiveWakeUpThrottlingX",
       "--enable-features=IntensiveWakeUpThrottlingX --lang=zh-CN " + kKeepTimers + " " +
           kOurModel},
  };
  for (const Case& c : cases) EXPECT_EQ(EngineSwitches(c.given), c.expected) << c.given;
}

TEST(EngineSwitches, NeverFreezeOrThrottleBackgroundPages) {
  const std::string switches = EngineSwitches("");
  for (const char* word : {"freez", "throttl", "discard", "background", "--enable-features"}) {
    EXPECT_EQ(switches.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace vel::qt
