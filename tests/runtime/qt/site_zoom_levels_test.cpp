// The zoom file of the profile, as another run of vel or a damaged disk may
// leave it: only whole "host<TAB>percent" lines with a level vel can show
// are taken.
#include "runtime/qt/widgets/site_zoom_levels.h"

#include <gtest/gtest.h>

namespace vel::qt {
namespace {

TEST(SiteZoomLevelsTest, OnlyWellFormedLinesWithALevelInRangeAreRead) {
  using Levels = std::map<std::string, int>;
  const std::pair<const char*, Levels> cases[] = {
      {"", {}},
      {"a.com\t110\nb.cn\t25\nc.org\t500", {{"a.com", 110}, {"b.cn", 25}, {"c.org", 500}}},
      {"a.com\t24\nb.cn\t501\nc.org\t1000\nd.net\t-50", {}},
      {"a.com\t\n\t110\na.com 110\na.com\t11x\na.com\t110\t1\n", {}},
      {"a.com\t110\r\nb.cn\t90\n", {{"b.cn", 90}}},
      {"a.com\t110\na.com\t90\n", {{"a.com", 90}}},
      {"\n\n\x01\xff\t\x80\nok\t150", {{"ok", 150}}},
  };
  for (const auto& [text, levels] : cases) {
    EXPECT_EQ(ParseSiteZoomLevels(text), levels) << text;
  }
}

}  // namespace
}  // namespace vel::qt
