// The Qt runtime's registry and desktop services as program code reaches
// them: string values in the registry store, and vel as the desktop browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/qt/qt_runtime.h"
#include "runtime/core/registry_store.h"
#include "tests/tools/desktop_test_support.h"

namespace vel::qt {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order. The folder exists before VEL_REGISTRY points into it,
// and the variable is set before rt is built.
class QtRuntimeRegistryTest : public ::testing::Test {
 protected:
  // The same path that the store member gives to VEL_REGISTRY.
  std::string Store() const { return folder.Path() + "/registry.reg"; }

  vel::testing::TempFolder folder;
  tooltest::ScopedVariable store{"VEL_REGISTRY", folder.Path() + "/registry.reg"};
  QtRuntime rt{"vel"};
};

TEST_F(QtRuntimeRegistryTest, StringValuesAreTheKeysDefaultValuesAndSurviveARestart) {
  const std::string command = "\"/opt/my vel\\Lumora浏览器.exe\" \"%1\"";
  // An empty value name writes the default value of the key. Writing "HTTP\shell" a second time,
  // at the end, replaces "e" with "open".
  EXPECT_TRUE(rt.WriteRegistryString("HKEY_CLASSES_ROOT", "HTTP\\shell", "", "e"));
  EXPECT_TRUE(rt.WriteRegistryString("HKEY_CLASSES_ROOT", "HTTP\\shell\\e\\command", "", command));
  EXPECT_TRUE(rt.WriteRegistryString("HKEY_CLASSES_ROOT", "HTTP\\shell", "", "open"));

  // What a later start of the program reads back from the store file.
  EXPECT_EQ(registry::ReadValue("HKEY_CLASSES_ROOT\\HTTP\\shell", ""), "open");
  // The command has a space, backslashes, non-ASCII characters and quotes, and it must come back
  // unchanged.
  EXPECT_EQ(registry::ReadValue("HKEY_CLASSES_ROOT\\HTTP\\shell\\e\\command", ""), command);
  // Writing a key creates no key below it.
  EXPECT_FALSE(registry::KeyExists("HKEY_CLASSES_ROOT\\HTTP\\shell\\e\\command\\x"));
  const std::string text = vel::testing::ReadTestFile(Store());
  // In the file, a key is a bracketed header and its default value is written as @="...".
  EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\HTTP\\shell]\n@=\"open\"\n"), std::string::npos) << text;
  // Inside the quoted value, quotes are written as \" and backslashes as \\.
  EXPECT_NE(text.find("@=\"\\\"/opt/my vel\\\\Lumora浏览器.exe\\\" \\\"%1\\\"\""),
            std::string::npos)
      << text;
}

TEST_F(QtRuntimeRegistryTest, ARefusedStoreGivesFalseAndLeavesItsFileAlone) {
  vel::testing::WriteTestFile(folder.Path() + "/not-a-folder", "x");
  // A regular file stands where a folder is needed, so the store path cannot be made. This
  // variable replaces the fixture's value until the end of the test.
  tooltest::ScopedVariable blocked("VEL_REGISTRY", folder.Path() + "/not-a-folder/registry.reg");
  EXPECT_FALSE(rt.WriteRegistryString("HKEY_CLASSES_ROOT", "HTTP\\shell", "", "e"));
  EXPECT_EQ(vel::testing::ReadTestFile(folder.Path() + "/not-a-folder"), "x");
}

TEST_F(QtRuntimeRegistryTest, DesktopDefaultBrowserNamesThisProgram) {
  tooltest::ScratchHome home;
  // With false the program becomes the default handler for http; the call with true undoes that.
  rt.SetDesktopDefaultBrowser(false);
  EXPECT_EQ(tooltest::XdgMimeDefault("x-scheme-handler/http"), "vel.desktop");
  const std::string entry = vel::testing::ReadTestFile(home.Applications() + "/vel.desktop");
  // The Exec line names the running test binary, read through /proc/self/exe, followed by %u.
  EXPECT_NE(entry.find("\nExec=" + fs::read_symlink("/proc/self/exe").string() + " %u\n"),
            std::string::npos)
      << entry;
  rt.SetDesktopDefaultBrowser(true);
  EXPECT_NE(tooltest::XdgMimeDefault("x-scheme-handler/http"), "vel.desktop");
}

}  // namespace
}  // namespace vel::qt
