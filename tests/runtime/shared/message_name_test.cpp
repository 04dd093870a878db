// The folding rule of message names, on GBK bytes.
#include "runtime/shared/message_name.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/shared/message_name_cases.h"
#include "tests/support/iconv_gbk.h"

namespace vel::shared {
namespace {

using namespace std::string_literals;

class MessageNameTest : public testing::TestWithParam<message_name_cases::Case> {};

TEST_P(MessageNameTest, FoldsAlikeExactlyTheSameNames) {
  const message_name_cases::Case& c = GetParam();
  const std::string first = FoldMessageName(IconvToGbk(c.first));
  const std::string second = FoldMessageName(IconvToGbk(c.second));
  EXPECT_EQ(first == second, c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageNameTest,
                         testing::ValuesIn(message_name_cases::Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(MessageNameBytesTest, FoldsOnlyLettersThatStandAlone) {
  struct Bytes {
    std::string gbk;
    std::string folded;
  };
  const Bytes cases[] = {
      {"", ""},
      {"AbZ@[`", "abz@[`"},
      {"\xC8\x41Q", "\xC8\x41q"},  // 華 then Q
      {"\x81\x5A\x81", "\x81\x5A\x81"},  // a character, then a lead byte at the end
      {"Q\x81", "q\x81"},
      {"\x80Q\xFFQ", "\x80q\xFFq"},  // 0x80 and 0xFF lead no character
      {"a\0B"s, "a\0b"s},
  };
  for (const Bytes& c : cases) EXPECT_EQ(FoldMessageName(c.gbk), c.folded) << c.gbk;
}

}  // namespace
}  // namespace vel::shared
