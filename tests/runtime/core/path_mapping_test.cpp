// Program paths to native paths, drives included.
#include "runtime/core/path_mapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// One ToNative case: the program path given, the native path expected, and the environment changes
// for that case only.
struct PathCase {
  std::string name;
  std::string input;
  std::string expected;     // "{T}" stands for the test's scratch directory
  Environment environment;  // changes to the base environment; "{T}" as above
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

// Replaces every "{T}" in the text with the scratch directory.
std::string Expand(std::string text, const std::string& scratch) {
  for (std::size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}", at)) {
    text.replace(at, 3, scratch);
  }
  return text;
}

// A nullopt entry unsets the variable; a set value has "{T}" expanded and overwrites any existing
// value.
void SetEnvironment(const Environment& environment, const std::string& scratch) {
  for (const auto& [name, value] : environment) {
    if (value) {
      setenv(name.c_str(), Expand(*value, scratch).c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

// Drive D has its own variable; other drives live below XDG_DATA_HOME.
const Environment kBaseEnvironment = {
    {"VEL_DRIVE_D", "{T}/d"},     {"VEL_DRIVE_E", std::nullopt}, {"VEL_DRIVE_F", std::nullopt},
    {"XDG_DATA_HOME", "{T}/xdg"}, {"HOME", "{T}/home"},
};

class PathMappingTest : public testing::Test {
 protected:
  // Runs before each test and resets all five base variables, so a case's change, such as
  // unsetting XDG_DATA_HOME, does not carry into the next case.
  void SetUp() override { SetEnvironment(kBaseEnvironment, scratch_); }

  vel::testing::TempFolder folder_;
  // Declared after folder_, because members are initialized in declaration order and this one
  // reads folder_.
  const std::string& scratch_ = folder_.Path();
};

class ToNativeTest : public PathMappingTest, public testing::WithParamInterface<PathCase> {};

TEST_P(ToNativeTest, MapsThePath) {
  const PathCase& c = GetParam();
  // Applied on top of the base environment that SetUp just set.
  SetEnvironment(c.environment, scratch_);
  EXPECT_EQ(vel::paths::ToNative(c.input), Expand(c.expected, scratch_));
}

// Taken together, the cases show these rules: a drive letter of either case maps D to VEL_DRIVE_D,
// with its trailing slash dropped. An empty VEL_DRIVE_D counts as unset and falls back to
// $XDG_DATA_HOME/vel/drive_d. Other drives go under $XDG_DATA_HOME/vel/drive_<letter>, or under
// $HOME/.local/share/vel when XDG_DATA_HOME is unset or relative. Backslashes become slashes and
// runs of separators collapse. A bare drive root has no trailing slash, but other trailing
// separators stay. ".." is not resolved, and only a letter and colon at the very start count as a
// drive.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToNativeTest,
    testing::ValuesIn(std::vector<PathCase>{
        {"DriveWithBackslashes", "D:\\外挂\\Q2", "{T}/d/外挂/Q2", {}},
        {"LowerCaseDriveLetter", "d:/外挂/Q2", "{T}/d/外挂/Q2", {}},
        {"DriveAlone", "D:", "{T}/d", {}},
        {"DriveRoot", "D:\\", "{T}/d", {}},
        {"DriveRootRepeatedSeparators", "D:\\\\/", "{T}/d", {}},
        {"DriveWithoutSeparator", "D:外挂", "{T}/d/外挂", {}},
        {"RepeatedSeparatorsCollapse", "D:\\a\\\\b//c\\", "{T}/d/a/b/c/", {}},
        {"DotDotLeftAsItIs", "D:\\..\\x", "{T}/d/../x", {}},
        {"DriveVariableWithTrailingSlash", "D:\\x", "{T}/d2/x", {{"VEL_DRIVE_D", "{T}/d2/"}}},
        {"EmptyDriveVariableIgnored", "D:\\x", "{T}/xdg/vel/drive_d/x", {{"VEL_DRIVE_D", ""}}},
        {"DriveBelowXdgDataHome", "E:\\x", "{T}/xdg/vel/drive_e/x", {}},
        {"LowerCaseDriveBelowXdgDataHome", "e:", "{T}/xdg/vel/drive_e", {}},
        {"DriveBelowHome",
         "F:\\x",
         "{T}/home/.local/share/vel/drive_f/x",
         {{"XDG_DATA_HOME", std::nullopt}}},
        {"RelativeXdgDataHomeIgnored",
         "F:\\x",
         "{T}/home/.local/share/vel/drive_f/x",
         {{"XDG_DATA_HOME", "relative"}}},
        {"ProgramDirectoryPlusLiteral", "/opt/vel\\wg.ini", "/opt/vel/wg.ini", {}},
        {"RepeatedSeparatorsWithoutDrive", "/opt//vel\\\\wg.ini", "/opt/vel/wg.ini", {}},
        {"RelativePath", "a\\b", "a/b", {}},
        {"EmptyPath", "", "", {}},
        {"DigitIsNoDrive", "1:\\x", "1:/x", {}},
        {"DriveOnlyAtStart", "/a/D:\\b", "/a/D:/b", {}},
    }),
    [](const auto& info) { return info.param.name; });

// Mapping D and E creates the base directory of each drive but none of the path's subfolders. The
// XDG drive_d folder stays absent because VEL_DRIVE_D is set.
TEST_F(PathMappingTest, CreatesOnlyTheDriveDirectoryOnFirstUse) {
  // Checks first that the scratch folder does not yet hold the D directory, so the later
  // is_directory checks prove ToNative created it.
  ASSERT_FALSE(fs::exists(scratch_ + "/d"));
  vel::paths::ToNative("D:\\外挂\\Q2\\run.exe");
  vel::paths::ToNative("e:\\x");
  EXPECT_TRUE(fs::is_directory(scratch_ + "/d"));
  EXPECT_FALSE(fs::exists(scratch_ + "/d/外挂"));
  EXPECT_TRUE(fs::is_directory(scratch_ + "/xdg/vel/drive_e"));
  EXPECT_FALSE(fs::exists(scratch_ + "/xdg/vel/drive_d"));
}

}  // namespace
