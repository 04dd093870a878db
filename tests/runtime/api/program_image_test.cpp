// Which program images a runtime runs: the magic, a start routine and an
// interface no newer than its own.
#include "runtime/api/program_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace vel {
namespace {

void RunNothing(Runtime&) {}

struct ImageCase {
  const char* name;
  unsigned char magic[4];
  void (*entry)(Runtime&);
  std::uint32_t interfaceVersion;
  bool usable;
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint32_t kCurrent = kRuntimeInterfaceVersion;

const ImageCase kCases[] = {
    {"SameInterface", {'W', 'J', 0, 0}, &RunNothing, kCurrent, true},
    {"OlderInterface", {'W', 'J', 0, 0}, &RunNothing, kCurrent - 1, true},
    {"NewerInterface", {'W', 'J', 0, 0}, &RunNothing, kCurrent + 1, false},
    {"NewestPossibleInterface", {'W', 'J', 0, 0}, &RunNothing, UINT32_MAX, false},
    {"WrongFirstMagicByte", {'X', 'J', 0, 0}, &RunNothing, kCurrent, false},
    {"WrongSecondMagicByte", {'W', 'X', 0, 0}, &RunNothing, kCurrent, false},
    {"MagicNotEndedByZeros", {'W', 'J', 0, 1}, &RunNothing, kCurrent, false},
    {"NoStartRoutine", {'W', 'J', 0, 0}, nullptr, kCurrent, false},
};

class ImageAcceptance : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageAcceptance, RuntimeRunsOnlyUsableImages) {
  const ImageCase& c = GetParam();
  const ProgramImage image = {
      {c.magic[0], c.magic[1], c.magic[2], c.magic[3]}, "test", c.entry, c.interfaceVersion};
  EXPECT_EQ(ImageIsUsable(&image), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageAcceptance, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageAcceptance, NoImageIsNotUsable) { EXPECT_FALSE(ImageIsUsable(nullptr)); }

TEST(ProgramImageMaking, MadeImageCarriesMagicAndCurrentInterface) {
  constexpr ProgramImage image = MakeProgramImage("test", &RunNothing);
  EXPECT_EQ(image.interfaceVersion, kRuntimeInterfaceVersion);
  EXPECT_STREQ(image.name, "test");
  EXPECT_TRUE(ImageIsUsable(&image));
}

}  // namespace
}  // namespace vel
