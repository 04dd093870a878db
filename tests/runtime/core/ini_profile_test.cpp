// INI profile rules on GBK text, over the table of cases in ini_cases.cpp.
#include "runtime/core/ini_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/core/ini_cases.h"

namespace vel::ini_cases {
namespace {

// ---------------------------------------------------------------------------
// Reading.

class ReadValueTest : public testing::TestWithParam<ReadCase> {};

// Bytes() runs each case's generator afresh, so large texts exist only while their case runs.
TEST_P(ReadValueTest, GivesTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(vel::ini::ReadValue(c.text.Bytes(), c.section, c.key), c.expected.Bytes());
}

// The generator names each test after its case; all names are letters and digits, as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValueTest, testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Writing.

class WriteValueTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteValueTest, GivesTheNewText) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(vel::ini::WriteValue(c.text.Bytes(), c.section, c.key, c.value), c.expected.Bytes());
}

// Whatever was written reads back; a refused write changes nothing.
TEST_P(WriteValueTest, ReadsBack) {
  // CanWrite decides which check applies, so the write table needs no separate column for refused
  // writes.
  const WriteCase& c = GetParam();
  const std::string text = c.text.Bytes();
  const std::string written = vel::ini::WriteValue(text, c.section, c.key, c.value);
  if (vel::ini::CanWrite(c.section, c.key, c.value)) {
    // Reading back with the same, possibly untrimmed names must give the exact value. In
    // TrimsNames, " a\t" and " k " still find "v", because ReadValue trims the names it is asked
    // for.
    EXPECT_EQ(vel::ini::ReadValue(written, c.section, c.key), c.value);
  } else {
    // A refused write must give back the same bytes, not merely text that reads the same.
    EXPECT_EQ(written, text);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteValueTest, testing::ValuesIn(WriteCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vel::ini_cases
