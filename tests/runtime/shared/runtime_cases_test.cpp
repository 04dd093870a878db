// The tables of cases that every runtime must give alike, run through the
// vel::Runtime interface of the runtime this executable tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/core/ini_profile.h"
#include "tests/runtime/core/ini_cases.h"
#include "tests/runtime/shared/gbk_cases.h"
#include "tests/runtime/shared/message_name_cases.h"
#include "tests/runtime/shared/runtime_under_test.h"

namespace vel::runtime_cases {
namespace {

template <class Case>
class ThroughRuntime : public testing::TestWithParam<Case> {
 protected:
  Runtime& Rt() { return runtime_->Get(); }
  // The UTF-8 text that the runtime turns into exactly these GBK bytes;
  // nothing when there is none, and the case cannot be put through it.
  std::optional<std::string> Utf8Of(const std::string& gbk) {
    const std::string utf8 = Rt().FromGbk(gbk);
    if (Rt().ToGbk(utf8) != gbk) return std::nullopt;
    return utf8;
  }

  std::unique_ptr<RuntimeUnderTest> runtime_ = MakeRuntimeUnderTest();
};

auto CaseName = [](const auto& info) { return info.param.name; };

// ---------------------------------------------------------------------------
// GBK conversion.

using GbkThroughRuntime = ThroughRuntime<gbk_cases::Case>;

TEST_P(GbkThroughRuntime, ConvertsAsTheTableSays) {
  const gbk_cases::Case& c = GetParam();
  if (c.direction != gbk_cases::Direction::FromGbk) {
    EXPECT_EQ(Rt().ToGbk(c.utf8), c.gbk);
  }
  if (c.direction != gbk_cases::Direction::ToGbk) {
    EXPECT_EQ(Rt().FromGbk(c.gbk), c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkThroughRuntime, testing::ValuesIn(gbk_cases::Cases()),
                         CaseName);

// ---------------------------------------------------------------------------
// INI profiles over files. A case whose names or values have no UTF-8 form
// (bytes that are not GBK) is for the rules alone.

using IniReadThroughRuntime = ThroughRuntime<ini_cases::ReadCase>;

TEST_P(IniReadThroughRuntime, GivesTheValue) {
  const ini_cases::ReadCase& c = GetParam();
  const std::string expected = c.expected.Bytes();
  const auto section = Utf8Of(c.section), key = Utf8Of(c.key), value = Utf8Of(expected);
  if (!section || !key || !value) GTEST_SKIP() << "no UTF-8 form";
  const std::string path = runtime_->FilePath("profile.ini");
  ASSERT_TRUE(Rt().WriteFile(path, c.text.Bytes()));
  EXPECT_EQ(Rt().ReadIni(path, *section, *key), *value);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadThroughRuntime, testing::ValuesIn(ini_cases::ReadCases()),
                         CaseName);

using IniWriteThroughRuntime = ThroughRuntime<ini_cases::WriteCase>;

// The file holds the new text; a refused write leaves it as it was.
TEST_P(IniWriteThroughRuntime, WritesTheNewText) {
  const ini_cases::WriteCase& c = GetParam();
  const auto section = Utf8Of(c.section), key = Utf8Of(c.key), value = Utf8Of(c.value);
  if (!section || !key || !value) GTEST_SKIP() << "no UTF-8 form";
  const std::string path = runtime_->FilePath("profile.ini");
  ASSERT_TRUE(Rt().WriteFile(path, c.text.Bytes()));
  EXPECT_EQ(Rt().WriteIni(path, *section, *key, *value),
            ini::CanWrite(c.section, c.key, c.value));
  EXPECT_EQ(Rt().ReadFile(path), c.expected.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteThroughRuntime,
                         testing::ValuesIn(ini_cases::WriteCases()), CaseName);

// A profile that does not exist yet is made by the first write.
TEST(IniThroughRuntime, FirstWriteMakesTheFile) {
  const auto runtime = MakeRuntimeUnderTest();
  const std::string path = runtime->FilePath("new.ini");
  ASSERT_TRUE(runtime->Get().WriteIni(path, "配置", "启动", "是"));
  EXPECT_EQ(runtime->Get().ReadIni(path, "配置", "启动"), "是");
  EXPECT_EQ(runtime->Get().ReadIni(runtime->FilePath("none.ini"), "配置", "启动"), "");
}

// ---------------------------------------------------------------------------
// Registered message names.

using MessageNameThroughRuntime = ThroughRuntime<message_name_cases::Case>;

TEST_P(MessageNameThroughRuntime, GivesOneMessageExactlyForTheSameName) {
  const message_name_cases::Case& c = GetParam();
  const std::uint32_t first = Rt().RegisterWindowMessage(c.first);
  const std::uint32_t second = Rt().RegisterWindowMessage(c.second);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_EQ(first == second, c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageNameThroughRuntime,
                         testing::ValuesIn(message_name_cases::Cases()), CaseName);

}  // namespace
}  // namespace vel::runtime_cases
