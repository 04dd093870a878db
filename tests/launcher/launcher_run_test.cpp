// The launchers run as a user runs them: copied into a fresh folder, with the
// runtime beside them or installed where the registry store says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/launcher/child_process.h"
#include "tests/support/temp_folder.h"

namespace vel::testing {
namespace {

namespace fs = std::filesystem;

constexpr auto kTimeLimit = std::chrono::seconds(30);
constexpr const char* kFailureMessage =
    "Error: Not found the kernel library or the kernel library is invalid!\n";
constexpr const char* kUnloaded = "test runtime unloaded\n";
constexpr const char* kInstallKey = "HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install";

enum class Image { Good, WrongMagic, NewerInterface };
enum class Library { None, Good, NoStartEntry, NullStartEntry, NotALibrary };
enum class Store {
  None,
  KeyMissing,
  ValueMissing,
  Path,
  PathWithSlash,
  PathWithBackslash,
  PathInOtherCase
};
enum class Ran { No, Beside, Installed };

struct LaunchCase {
  const char* name;
  Image image;
  Library beside;     // corert.fnr in the program's folder
  Store store;        // the registry store
  Library installed;  // corert.fne in the folder that "Path" names
  bool longFolder;    // the program's folder path is longer than 128 bytes
  int exitCode;
  std::string errors;
  Ran ran;
};

std::ostream& operator<<(std::ostream& out, const LaunchCase& c) { return out << c.name; }

const std::string kFailed = kFailureMessage;
const std::string kReleasedThenFailed = std::string(kUnloaded) + kFailureMessage;

const LaunchCase kCases[] = {
    {"RuntimeBesideProgram", Image::Good, Library::Good, Store::None, Library::None, false, 0, "",
     Ran::Beside},
    {"InstalledPathWithoutSeparator", Image::Good, Library::None, Store::Path, Library::Good, false,
     0, "", Ran::Installed},
    {"InstalledPathWithSeparator", Image::Good, Library::None, Store::PathWithSlash, Library::Good,
     false, 0, "", Ran::Installed},
    {"InstalledPathWithBackslash", Image::Good, Library::None, Store::PathWithBackslash,
     Library::Good, false, 0, "", Ran::Installed},
    {"RegistryKeyInOtherCase", Image::Good, Library::None, Store::PathInOtherCase, Library::Good,
     false, 0, "", Ran::Installed},
    {"BesideNotALibraryFallsBackToInstalled", Image::Good, Library::NotALibrary, Store::Path,
     Library::Good, false, 0, "", Ran::Installed},
    {"NoRuntimeAndNoStore", Image::Good, Library::None, Store::None, Library::None, false, 255,
     kFailed, Ran::No},
    {"RegistryKeyMissing", Image::Good, Library::None, Store::KeyMissing, Library::Good, false, 255,
     kFailed, Ran::No},
    {"RegistryValueMissing", Image::Good, Library::None, Store::ValueMissing, Library::Good, false,
     255, kFailed, Ran::No},
    {"InstalledFolderWithoutRuntime", Image::Good, Library::None, Store::Path, Library::None, false,
     255, kFailed, Ran::No},
    {"LibraryWithoutStartEntry", Image::Good, Library::NoStartEntry, Store::None, Library::None,
     false, 255, kReleasedThenFailed, Ran::No},
    {"StartEntryGivesZero", Image::Good, Library::NullStartEntry, Store::None, Library::None, false,
     255, kReleasedThenFailed, Ran::No},
    {"InstalledWithoutStartEntry", Image::Good, Library::None, Store::PathWithSlash,
     Library::NoStartEntry, false, 255, kReleasedThenFailed, Ran::No},
    {"ImageWithWrongMagic", Image::WrongMagic, Library::Good, Store::None, Library::None, false,
     255, kReleasedThenFailed, Ran::No},
    {"ImageNeedingNewerInterface", Image::NewerInterface, Library::Good, Store::None, Library::None,
     false, 255, kReleasedThenFailed, Ran::No},
    {"RuntimeBesideProgramInLongFolder", Image::Good, Library::Good, Store::None, Library::None,
     true, 0, "", Ran::Beside},
    {"RuntimeBesideWinsOverRegistry", Image::Good, Library::Good, Store::Path,
     Library::NullStartEntry, false, 0, "", Ran::Beside},
    {"BrokenRuntimeBesideDoesNotFallBack", Image::Good, Library::NullStartEntry, Store::Path,
     Library::Good, false, 255, kReleasedThenFailed, Ran::No},
};

std::string LauncherFor(Image image) {
  switch (image) {
    case Image::Good:
      return TEST_LAUNCHER_GOOD;
    case Image::WrongMagic:
      return TEST_LAUNCHER_WRONG_MAGIC;
    case Image::NewerInterface:
      return TEST_LAUNCHER_NEWER_INTERFACE;
  }
  return "";
}

std::string ImageNameOf(Image image) {
  switch (image) {
    case Image::Good:
      return "test-good";
    case Image::WrongMagic:
      return "test-wrong-magic";
    case Image::NewerInterface:
      return "test-newer-interface";
  }
  return "";
}

void PlaceLibrary(Library library, const std::string& path) {
  const char* built = nullptr;
  switch (library) {
    case Library::None:
      return;
    case Library::NotALibrary:
      WriteTestFile(path, "MZ this is no library\n");
      return;
    case Library::Good:
      built = TEST_RUNTIME_GOOD;
      break;
    case Library::NoStartEntry:
      built = TEST_RUNTIME_NO_ENTRY;
      break;
    case Library::NullStartEntry:
      built = TEST_RUNTIME_NULL_ENTRY;
      break;
  }
  fs::create_directories(fs::path(path).parent_path());
  fs::copy_file(built, path);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string StoreText(Store store, const std::string& installFolder) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::string section = std::string("[") + kInstallKey + "]\n";
  switch (store) {
    case Store::None:
      return "";
    case Store::KeyMissing:
      return header +
             "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost]\n\"Path\"=" + Quoted(installFolder) +
             "\n";
    case Store::ValueMissing:
      return header + section + "\"InstallPath\"=" + Quoted(installFolder) + "\n";
    case Store::Path:
      return header + section + "\"Path\"=" + Quoted(installFolder) + "\n";
    case Store::PathWithSlash:
      return header + section + "\"Path\"=" + Quoted(installFolder + "/") + "\n";
    case Store::PathWithBackslash:
      return header + section + "\"Path\"=" + Quoted(installFolder + "\\") + "\n";
    case Store::PathInOtherCase:
      return header + "[hkey_current_user\\SOFTWARE\\tarnwick\\ost\\INSTALL]\n\"PATH\"=" +
             Quoted(installFolder) + "\n";
  }
  return "";
}

// Where the launcher must find the installed runtime: the folder that "Path"
// names plus exactly one separator, unless it already ends with one.
std::string InstalledRuntimePath(Store store, const std::string& installFolder) {
  if (store == Store::PathWithBackslash) return installFolder + "\\corert.fne";
  return installFolder + "/corert.fne";
}

std::string ProgramFolder(const TempFolder& root, bool longFolder) {
  std::string folder = root / "程序";
  if (longFolder) {
    for (int level = 0; level < 4; ++level) folder += "/一个很长的文件夹名字_long_folder_name";
  }
  return folder;
}

class LauncherRun : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LauncherRun, FindsRuntimeAndHandsOverImage) {
  const LaunchCase& c = GetParam();
  TempFolder root;
  const std::string programFolder = ProgramFolder(root, c.longFolder);
  const std::string program = programFolder + "/Lumora浏览器.exe";
  const std::string installFolder = root / "安装";
  const std::string installedPath = InstalledRuntimePath(c.store, installFolder);
  fs::create_directories(programFolder);
  fs::create_directories(installFolder);
  fs::copy_file(LauncherFor(c.image), program);
  PlaceLibrary(c.beside, programFolder + "/corert.fnr");
  PlaceLibrary(c.installed, installedPath);
  if (c.store != Store::None)
    WriteTestFile(root / "registry.reg", StoreText(c.store, installFolder));
  ASSERT_TRUE(!c.longFolder || programFolder.size() > 128u) << programFolder;

  const ChildResult result = RunChild(program, {},
                                      {{"VEL_REGISTRY", root / "registry.reg"},
                                       {"HOME", root / "home"},
                                       {"XDG_CONFIG_HOME", root / "config"},
                                       {"VEL_TEST_RUNTIME_MARKER", root / "marker"}},
                                      kTimeLimit);

  ASSERT_TRUE(result.started);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.errors, c.errors);
  EXPECT_EQ(result.output, "");
  std::string expectedMarker;
  if (c.ran == Ran::Beside)
    expectedMarker = ImageNameOf(c.image) + "\n" + programFolder + "/corert.fnr\n";
  if (c.ran == Ran::Installed) expectedMarker = ImageNameOf(c.image) + "\n" + installedPath + "\n";
  EXPECT_EQ(ReadTestFile(root / "marker"), expectedMarker);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The runtime itself beside a launcher: it runs an image of its own
// interface and refuses, so that the launcher tells the user and ends with
// -1, one that needs a newer interface or lacks the magic.
struct RealRuntimeCase {
  const char* name;
  Image image;
  int exitCode;
};

std::ostream& operator<<(std::ostream& out, const RealRuntimeCase& c) { return out << c.name; }

const RealRuntimeCase kRealRuntimeCases[] = {
    {"RunsImageOfItsOwnInterface", Image::Good, 0},
    {"RefusesImageNeedingNewerInterface", Image::NewerInterface, 255},
    {"RefusesImageWithWrongMagic", Image::WrongMagic, 255},
};

class RealRuntime : public ::testing::TestWithParam<RealRuntimeCase> {};

TEST_P(RealRuntime, RunsOnlyUsableImages) {
  const RealRuntimeCase& c = GetParam();
  TempFolder root;
  const std::string program = root / "Lumora浏览器.exe";
  fs::copy_file(LauncherFor(c.image), program);
  fs::copy_file(CORERT_PATH, root / "corert.fnr");

  const ChildResult result = RunChild(program, {},
                                      {{"VEL_REGISTRY", root / "registry.reg"},
                                       {"HOME", root / "home"},
                                       {"XDG_CONFIG_HOME", root / "config"},
                                       {"XDG_CACHE_HOME", root / "cache"},
                                       {"QT_QPA_PLATFORM", "offscreen"}},
                                      kTimeLimit);

  ASSERT_TRUE(result.started);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  if (c.exitCode != 0) {
    EXPECT_EQ(result.errors, kFailed);
  } else {
    EXPECT_EQ(result.errors.find(kFailureMessage), std::string::npos) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RealRuntime, ::testing::ValuesIn(kRealRuntimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The deliverables carry the same launcher: alone in a folder, with no
// installed runtime, they tell the user and end with -1.
TEST(Deliverables, WithoutRuntimeReportFailure) {
  for (const std::string built : {VEL_EXE_PATH, FTP_EXE_PATH}) {
    TempFolder root;
    const std::string program = root / fs::path(built).filename().string();
    fs::copy_file(built, program);
    const ChildResult result = RunChild(
        program, {},
        {{"VEL_REGISTRY", root / "registry.reg"}, {"HOME", root / "home"}, {"DISPLAY", ""}},
        kTimeLimit);
    ASSERT_FALSE(result.timedOut) << built;
    EXPECT_EQ(result.exitCode, 255) << built;
    EXPECT_EQ(result.errors, kFailed) << built;
  }
}

}  // namespace
}  // namespace vel::testing
