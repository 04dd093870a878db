// The sender descriptor and the header, with the limits within which a
// hand-off message is used.
#include "handoff/handoff_message.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(SenderDescriptorTest, SplitsIntoProcessIdAndHeaderLength) {
  const struct {
    std::uint64_t descriptor;
    SenderDescriptor expected;
  } cases[] = {
      {4328023, {3280, 23}},
      {1510, {5, 10}},
      {74194304256, {4194304, 256}},  // a 7-digit process id passes 32 bits
      {40032023, {32, 23}},           // the digits of the id count, zeros too
      {9123456789256, {123456789, 256}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.descriptor);
    EXPECT_EQ(ParseSenderDescriptor(c.descriptor), c.expected);
  }
}

TEST(SenderDescriptorTest, RefusesWhatBreaksTheFormatOrTheLimits) {
  const std::uint64_t cases[] = {
      0,                      // k = 0
      1,                      // k alone
      43280,                  // no digits left for H
      9123,                   // k larger than the digits
      4328010000,             // H of 10,000
      43280257,               // H one beyond the limit
      13280,                  // H = 0
      1023,                   // process id 0
      18446744073709551615u,  // H does not fit the limit
  };
  for (const std::uint64_t descriptor : cases) {
    SCOPED_TRACE(descriptor);
    EXPECT_EQ(ParseSenderDescriptor(descriptor), std::nullopt);
  }
}

TEST(HandoffHeaderTest, ReadsAckAddressLengthAndPayloadAddress) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    HandoffHeader expected;
  } cases[] = {
      {"4096$21&8192", {4096, 21, 8192}},
      {"4096$21&8192\0garbage"s, {4096, 21, 8192}},  // a zero byte ends the text
      {"140737488355328$1048576&18446744073709551615",
       {140737488355328, 1048576, 18446744073709551615u}},
      {"1$0&2", {1, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ParseHandoffHeader(c.bytes), c.expected);
  }
}

TEST(HandoffHeaderTest, RefusesWhatBreaksTheFormatOrTheLimits) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "",
      "4096&21&8192",  // no "$"
      "4096$21",       // no "&"
      "4096&21$8192",  // "&" only before the "$"
      "4096$2l&8192",  // a letter
      "0x1000$21&8192",
      "4096$21&8192 ",
      "-4096$21&8192",
      "$21&8192",  // an empty piece
      "4096$&8192",
      "4096$21&",
      "4096$21\0&8192"s,  // the "&" lies after a zero byte
      "\0"
      "4096$21&8192"s,
      "123456789012345678901234567890$21&8192",  // 30 digits
      "4096$21&18446744073709551616",            // one beyond 64 bits
      "4096$2147483648&8192",                    // L of 2 GiB
      "4096$1048577&8192",                       // L one beyond 1 MiB
      "4096$21$5&8192",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(ParseHandoffHeader(bytes), std::nullopt);
  }
}

}  // namespace
}  // namespace vel
