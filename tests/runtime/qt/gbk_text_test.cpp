// UTF-8 <-> GBK at the edges of the program, through the runtime's converter,
// over the table that both runtimes also run (tests/runtime/shared).
#include "runtime/text/gbk_text.h"

#include <gtest/gtest.h>

#include "tests/runtime/shared/gbk_cases.h"

namespace vel::text {
namespace {

class GbkTextTest : public testing::TestWithParam<gbk_cases::Case> {};

TEST_P(GbkTextTest, ConvertsAsTheTableSays) {
  const gbk_cases::Case& c = GetParam();
  if (c.direction != gbk_cases::Direction::FromGbk) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
  }
  if (c.direction != gbk_cases::Direction::ToGbk) {
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkTextTest, testing::ValuesIn(gbk_cases::Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vel::text
