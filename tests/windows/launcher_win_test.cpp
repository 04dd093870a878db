// The launchers under Windows, run as a user runs them: copied into a fresh
// folder (with Chinese names, so that the ANSI calls meet GBK paths), with
// the runtime beside them or installed where the registry's "Path" under
// HKEY_CURRENT_USER\Software\Tarnwick\Ost\Install says. A failure must show
// the one message box, which the test reads through the window system and
// answers.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/message_box_watch.h"
#include "tests/windows/registry_scope.h"
#include "tests/windows/win_test_support.h"

namespace vel::wintest {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(30);
constexpr DWORD kFailed = 0xFFFFFFFF;  // the start routine's -1
constexpr const char* kFailureMessage =
    "Not found the kernel library or the kernel library is invalid!";

enum class Image { Good, WrongMagic, NewerInterface };
enum class Library { None, Good, NoStartEntry, NullStartEntry, NotALibrary };
enum class Registry { None, KeyMissing, ValueMissing, Path, PathWithBackslash, PathInOtherCase };
enum class Ran { No, Beside, Installed };

struct LaunchCase {
  const char* name;
  Image image;        // the image the launcher carries
  Library beside;     // corert.fnr in the program's folder
  Registry registry;  // what HKEY_CURRENT_USER holds
  Library installed;  // corert.fne in the folder that "Path" names
  bool longFolder;    // the program's folder path is longer than 128 bytes
  DWORD exitCode;
  bool releasedFirst;  // a runtime was loaded and released before the message
  Ran ran;
};

std::ostream& operator<<(std::ostream& out, const LaunchCase& c) { return out << c.name; }

const LaunchCase kCases[] = {
    {"RuntimeBesideProgram", Image::Good, Library::Good, Registry::None, Library::None, false, 0,
     false, Ran::Beside},
    {"InstalledPathWithoutBackslash", Image::Good, Library::None, Registry::Path, Library::Good,
     false, 0, false, Ran::Installed},
    {"InstalledPathWithBackslash", Image::Good, Library::None, Registry::PathWithBackslash,
     Library::Good, false, 0, false, Ran::Installed},
    {"RegistryNamesInOtherCase", Image::Good, Library::None, Registry::PathInOtherCase,
     Library::Good, false, 0, false, Ran::Installed},
    {"BesideNotALibraryFallsBackToInstalled", Image::Good, Library::NotALibrary, Registry::Path,
     Library::Good, false, 0, false, Ran::Installed},
    {"RuntimeBesideWinsOverRegistry", Image::Good, Library::Good, Registry::Path,
     Library::NullStartEntry, false, 0, false, Ran::Beside},
    {"RuntimeBesideProgramInLongFolder", Image::Good, Library::Good, Registry::None, Library::None,
     true, 0, false, Ran::Beside},
    {"NoRuntimeAndNoRegistry", Image::Good, Library::None, Registry::None, Library::None, false,
     kFailed, false, Ran::No},
    {"RegistryKeyMissing", Image::Good, Library::None, Registry::KeyMissing, Library::Good, false,
     kFailed, false, Ran::No},
    {"RegistryValueMissing", Image::Good, Library::None, Registry::ValueMissing, Library::Good,
     false, kFailed, false, Ran::No},
    {"InstalledFolderWithoutRuntime", Image::Good, Library::None, Registry::Path, Library::None,
     false, kFailed, false, Ran::No},
    {"LibraryWithoutStartEntry", Image::Good, Library::NoStartEntry, Registry::None, Library::None,
     false, kFailed, true, Ran::No},
    {"StartEntryGivesZero", Image::Good, Library::NullStartEntry, Registry::None, Library::None,
     false, kFailed, true, Ran::No},
    {"InstalledWithoutStartEntry", Image::Good, Library::None, Registry::PathWithBackslash,
     Library::NoStartEntry, false, kFailed, true, Ran::No},
    {"ImageWithWrongMagic", Image::WrongMagic, Library::Good, Registry::None, Library::None, false,
     kFailed, true, Ran::No},
    {"ImageNeedingNewerInterface", Image::NewerInterface, Library::Good, Registry::None,
     Library::None, false, kFailed, true, Ran::No},
    {"BrokenRuntimeBesideDoesNotFallBack", Image::Good, Library::NullStartEntry, Registry::Path,
     Library::Good, false, kFailed, true, Ran::No},
};

const char* LauncherFor(Image image) {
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

void PlaceLibrary(Library library, const fs::path& path) {
  const char* built = nullptr;
  switch (library) {
    case Library::None:
      return;
    case Library::NotALibrary:
      WriteBytes(path, "MZ this is no library\r\n");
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
  fs::copy_file(Utf8Path(built), path);
}

constexpr const wchar_t* kVendorKey = L"Software\\Tarnwick";
constexpr const wchar_t* kInstallKey = L"Software\\Tarnwick\\Ost\\Install";

void SetUpRegistry(Registry registry, const fs::path& installFolder) {
  const std::wstring folder = installFolder.wstring();
  switch (registry) {
    case Registry::None:
      return;
    case Registry::KeyMissing:
      SetUserString(L"Software\\Tarnwick\\Ost", L"Path", folder);
      return;
    case Registry::ValueMissing:
      SetUserString(kInstallKey, L"InstallPath", folder);
      return;
    case Registry::Path:
      SetUserString(kInstallKey, L"Path", folder);
      return;
    case Registry::PathWithBackslash:
      SetUserString(kInstallKey, L"Path", folder + L"\\");
      return;
    case Registry::PathInOtherCase:
      SetUserString(L"SOFTWARE\\tarnwick\\OST\\install", L"PATH", folder);
      return;
  }
}

fs::path ProgramFolder(const ScratchFolder& root, bool longFolder) {
  fs::path folder = root / "程序";
  if (longFolder) {
    for (int level = 0; level < 3; ++level)
      folder /= Utf8Path("一个很长的文件夹名字_long_folder_name");
  }
  return folder;
}

class LauncherRun : public ::testing::TestWithParam<LaunchCase> {
 protected:
  // The install key belongs to the test while it runs.
  RegistryScope vendorKey_{kVendorKey};
};

TEST_P(LauncherRun, FindsRuntimeAndHandsOverImage) {
  const LaunchCase& c = GetParam();
  ScratchFolder root("-启动");
  const fs::path programFolder = ProgramFolder(root, c.longFolder);
  const fs::path program = programFolder / Utf8Path("Lumora浏览器.exe");
  const fs::path installFolder = root / "安装";
  fs::create_directories(programFolder);
  fs::create_directories(installFolder);
  fs::copy_file(Utf8Path(LauncherFor(c.image)), program);
  PlaceLibrary(c.beside, programFolder / "corert.fnr");
  PlaceLibrary(c.installed, installFolder / "corert.fne");
  SetUpRegistry(c.registry, installFolder);
  const fs::path marker = root / "marker";
  SetEnvironmentVariableW(L"VEL_TEST_RUNTIME_MARKER", marker.wstring().c_str());
  ASSERT_TRUE(!c.longFolder || Utf8Of(programFolder).size() > 128u);

  ChildProcess launcher(program, {});
  ASSERT_TRUE(launcher.Started());
  MessageBoxWatch watch(launcher.Id(), [&] { return fs::exists(root / "marker.unloaded"); });
  ASSERT_TRUE(launcher.Wait(kTimeLimit, [&] { watch.AnswerIfShown(); }));

  EXPECT_EQ(launcher.ExitCode(), c.exitCode);
  if (c.exitCode == kFailed) {
    ASSERT_EQ(watch.Boxes().size(), 1u);
    const MessageBoxSeen& box = watch.Boxes()[0];
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.texts, std::vector<std::string>{kFailureMessage});
    EXPECT_EQ(box.buttons, 1);  // OK alone
    EXPECT_TRUE(box.icon);
    EXPECT_EQ(box.conditionWhenShown, c.releasedFirst);
  } else {
    EXPECT_TRUE(watch.Boxes().empty());
  }
  const std::string expectedMarker =
      c.ran == Ran::Beside      ? "test-good\n" + Utf8Of(programFolder / "corert.fnr") + "\n"
      : c.ran == Ran::Installed ? "test-good\n" + Utf8Of(installFolder / "corert.fne") + "\n"
                                : "";
  EXPECT_EQ(ReadBytes(marker).value_or(""), expectedMarker);
  EXPECT_EQ(fs::exists(root / "marker.unloaded"), c.releasedFirst);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::wintest
