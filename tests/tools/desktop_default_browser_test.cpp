// vel as the desktop's web browser: the desktop entry in a scratch home, the
// defaults in its mimeapps.list, and what xdg-mime makes of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/desktop/desktop_default_browser_linux.h"
#include "tests/tools/desktop_test_support.h"

namespace vel::desktop {
namespace {

namespace fs = std::filesystem;
using vel::testing::ReadTestFile;
using tooltest::ScratchHome;
using vel::testing::WriteTestFile;
using tooltest::XdgMimeDefault;

// A program that exists and can run, as xdg-mime wants of a handler.
const std::string kProgram = "/bin/true";

// Lines of another user's setup that must survive both buttons.
const std::string kUnrelated =
    "# my associations\n"
    "[Default Applications]\n"
    "image/png=eog.desktop;\n"
    "text/html=other.desktop;\n"
    "\n"
    "[Added Associations]\n"
    "x-scheme-handler/http=other.desktop;\n";

// Returns the whole Exec= line, key included, or an empty string when there is none. The search
// needs a newline before Exec, so an Exec on the very first line is not found.
std::string ExecLineOf(const std::string& entry) {
  const size_t start = entry.find("\nExec=");
  if (start == std::string::npos) return {};
  // The line runs from the E to the next newline. For "A\nExec=x\n", start is 1 and substr(2, 6)
  // gives "Exec=x". Without a final newline the length becomes huge and substr takes the rest of
  // the text.
  return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
}

class DesktopDefaultBrowserTest : public ::testing::Test {
 protected:
  // Each test starts with another browser's entry present, so xdg-mime can resolve other.desktop
  // as the former default.
  DesktopDefaultBrowserTest() {
    // Another browser that the user had chosen for web pages.
    WriteTestFile(home.Applications() + "/other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n");
  }

  std::string Entry() { return ReadTestFile(home.Applications() + "/vel.desktop"); }

  // Declared before files, so the scratch home already exists when UserFilesFromEnvironment reads
  // the environment.
  ScratchHome home;
  UserFiles files = UserFilesFromEnvironment();
};

TEST_F(DesktopDefaultBrowserTest, UserFilesFollowTheXdgFoldersAndFallBackToTheHome) {
  EXPECT_EQ(files.applicationsFolder, home.Applications());
  EXPECT_EQ(files.mimeAppsList, home.MimeAppsList());
  EXPECT_EQ(files.starterFolder, home.DataHome() + "/vel");
  // These variables are set after files was built, so only fallback sees them. A relative
  // XDG_CONFIG_HOME and an unset XDG_DATA_HOME both give paths under HOME.
  tooltest::ScopedVariable relativeConfig("XDG_CONFIG_HOME", "relative/config");
  tooltest::ScopedVariable noData("XDG_DATA_HOME", std::nullopt);
  tooltest::ScopedVariable homeFolder("HOME", "/home/someone");
  const UserFiles fallback = UserFilesFromEnvironment();
  EXPECT_EQ(fallback.applicationsFolder, "/home/someone/.local/share/applications");
  EXPECT_EQ(fallback.mimeAppsList, "/home/someone/.config/mimeapps.list");
}

TEST_F(DesktopDefaultBrowserTest, SetMakesVelTheDefaultAndRestoreGivesTheFormerDefaultsBack) {
  WriteTestFile(home.MimeAppsList(), kUnrelated);
  ASSERT_EQ(XdgMimeDefault("text/html"), "other.desktop");

  // The second argument chooses the action: false sets vel as the default and true restores.
  ASSERT_TRUE(SetDefaultBrowser(kProgram, false, files));
  EXPECT_EQ(ExecLineOf(Entry()), "Exec=/bin/true %u");
  for (const std::string& type : BrowserMimeTypes()) {
    EXPECT_EQ(XdgMimeDefault(type), "vel.desktop") << type;
  }
  const std::string set = ReadTestFile(home.MimeAppsList());
  // vel.desktop is put in front of the former handler on the same line rather than replacing it,
  // which is what lets restore give other.desktop back.
  EXPECT_NE(set.find("text/html=vel.desktop;other.desktop;\n"), std::string::npos);
  for (const std::string line : {"# my associations\n", "image/png=eog.desktop;\n",
                                 "[Added Associations]\nx-scheme-handler/http=other.desktop;\n"}) {
    EXPECT_NE(set.find(line), std::string::npos) << line;
  }

  ASSERT_TRUE(SetDefaultBrowser(kProgram, true, files));
  // Restore must give back the user's file byte for byte, including the comment and both sections.
  EXPECT_EQ(ReadTestFile(home.MimeAppsList()), kUnrelated) << "vel left no trace in the defaults";
  for (const std::string& type : BrowserMimeTypes()) {
    EXPECT_NE(XdgMimeDefault(type), "vel.desktop") << type;
  }
  EXPECT_EQ(XdgMimeDefault("text/html"), "other.desktop");
  EXPECT_EQ(ExecLineOf(Entry()), "Exec=/bin/true %u") << "the desktop entry stays";
}

TEST_F(DesktopDefaultBrowserTest, FirstSetCreatesTheFoldersAndFiles) {
  // The scratch home has no config folder yet, so set must create it.
  ASSERT_FALSE(fs::exists(home.ConfigHome()));
  ASSERT_TRUE(SetDefaultBrowser(kProgram, false, files));
  EXPECT_EQ(XdgMimeDefault("x-scheme-handler/https"), "vel.desktop");
  // Five types, one line each, in this order, under a single section.
  EXPECT_EQ(ReadTestFile(home.MimeAppsList()),
            "[Default Applications]\n"
            "x-scheme-handler/http=vel.desktop;\n"
            "x-scheme-handler/https=vel.desktop;\n"
            "text/html=vel.desktop;\n"
            "application/x-mswinurl=vel.desktop;\n"
            "multipart/related=vel.desktop;\n");
  ASSERT_TRUE(SetDefaultBrowser(kProgram, true, files));
  // Restore leaves the section header with no lines under it, so http has no default at all.
  EXPECT_EQ(ReadTestFile(home.MimeAppsList()), "[Default Applications]\n");
  EXPECT_EQ(XdgMimeDefault("x-scheme-handler/http"), "");
}

TEST_F(DesktopDefaultBrowserTest, RestoreWithoutAnyFileWritesNothing) {
  // Restore on an empty home succeeds and creates neither the list nor the desktop entry.
  EXPECT_TRUE(SetDefaultBrowser(kProgram, true, files));
  EXPECT_FALSE(fs::exists(home.MimeAppsList()));
  EXPECT_FALSE(fs::exists(home.Applications() + "/vel.desktop"));
}

TEST_F(DesktopDefaultBrowserTest, SettingAgainAfterAMoveNamesTheNewProgram) {
  vel::testing::TempFolder moved;
  const std::string program = moved.Path() + "/Lumora浏览器.exe";
  // A real executable at the new place. Its path has no blank, so the Exec line names it unquoted.
  fs::copy_file("/bin/true", program);
  ASSERT_TRUE(SetDefaultBrowser(kProgram, false, files));
  ASSERT_TRUE(SetDefaultBrowser(program, false, files));
  EXPECT_EQ(ExecLineOf(Entry()), "Exec=" + program + " %u");
  EXPECT_EQ(XdgMimeDefault("x-scheme-handler/http"), "vel.desktop");
  // Name= is the program's file name without its extension.
  EXPECT_NE(Entry().find("\nName=Lumora浏览器\n"), std::string::npos);
}

// xdg-utils cannot take a quoted program path from an Exec line; the entry
// names the starter link instead, and the former default comes back after
// cancelling.
TEST_F(DesktopDefaultBrowserTest, AProgramInAFolderWithBlanksIsFoundThroughTheStarterLink) {
  WriteTestFile(home.MimeAppsList(), "[Default Applications]\nx-scheme-handler/http=other.desktop;\n");
  ASSERT_EQ(XdgMimeDefault("x-scheme-handler/http"), "other.desktop");
  vel::testing::TempFolder folder;
  // The starter link has one fixed place in the data home's vel folder, so both passes reuse it.
  const std::string link = home.DataHome() + "/vel/vel-browser";
  for (const std::string place : {"/我的 程序", "/another place/with blanks"}) {
    SCOPED_TRACE(place);
    const std::string program = folder.Path() + place + "/Lumora浏览器.exe";
    fs::create_directories(fs::path(program).parent_path());
    fs::copy_file("/bin/true", program);

    ASSERT_TRUE(SetDefaultBrowser(program, false, files));
    EXPECT_EQ(ExecLineOf(Entry()), "Exec=" + link + " %u");
    // The link points at the current program, so the second pass must replace the first pass's
    // link.
    EXPECT_EQ(fs::read_symlink(link), program);
    EXPECT_NE(Entry().find("\nName=Lumora浏览器\n"), std::string::npos);
    for (const std::string& type : BrowserMimeTypes()) {
      EXPECT_EQ(XdgMimeDefault(type), "vel.desktop") << type;
    }

    // Restore after each pass brings the former http default back.
    ASSERT_TRUE(SetDefaultBrowser(program, true, files));
    EXPECT_EQ(XdgMimeDefault("x-scheme-handler/http"), "other.desktop");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(home.DataHome() + "/vel"), {}), 1)
      << "the link is replaced, nothing else is left beside it";
}

// Without the link the entry still names the program, quoted.
TEST_F(DesktopDefaultBrowserTest, AStarterLinkThatCannotBeMadeLeavesTheQuotedProgram) {
  // A plain file takes the place of the vel folder, so the link cannot be made; the file must also
  // be left unchanged.
  WriteTestFile(home.DataHome() + "/vel", "a file where the folder should be");
  const std::string program = "/opt/my vel/Lumora浏览器.exe";
  ASSERT_TRUE(SetDefaultBrowser(program, false, files));
  EXPECT_EQ(ExecLineOf(Entry()), "Exec=\"/opt/my vel/Lumora浏览器.exe\" %u");
  EXPECT_EQ(ReadTestFile(home.DataHome() + "/vel"), "a file where the folder should be");
}

TEST_F(DesktopDefaultBrowserTest, AMimeAppsListThatCannotBeReadIsLeftAlone) {
  // A folder cannot be read as the list, so both calls must report failure and write nothing.
  fs::create_directories(home.MimeAppsList());  // a folder where the file should be
  EXPECT_FALSE(SetDefaultBrowser(kProgram, false, files));
  EXPECT_FALSE(SetDefaultBrowser(kProgram, true, files));
  EXPECT_TRUE(fs::is_directory(home.MimeAppsList()));
}

TEST_F(DesktopDefaultBrowserTest, FoldersThatCannotBeMadeFailWithoutHarm) {
  // The data home is removed, and plain files then take the place of both folders, so no folder
  // below them can be created.
  fs::remove_all(home.DataHome());
  WriteTestFile(home.DataHome(), "a file where the data folder should be");
  WriteTestFile(home.ConfigHome(), "a file where the config folder should be");
  EXPECT_FALSE(SetDefaultBrowser(kProgram, false, files));
  EXPECT_FALSE(SetDefaultBrowser(kProgram, true, files));
  EXPECT_EQ(ReadTestFile(home.DataHome()), "a file where the data folder should be");
  EXPECT_EQ(ReadTestFile(home.ConfigHome()), "a file where the config folder should be");
}

TEST(ExecArgumentTest, QuotesOnlyWhenNeededAndEscapesForTheEntryFile) {
  struct Case {
    std::string path, argument;
  };
  // Expected values are written as they appear in the entry file. A blank, quote, backtick,
  // dollar, backslash, newline or semicolon causes quoting. Inside quotes, a quote, backtick or
  // dollar gets two backslashes before it, a backslash becomes four, and a newline becomes
  // backslash n. A % is doubled whether or not the path is quoted.
  const std::vector<Case> cases = {
      {"/opt/vel/Lumora浏览器.exe", "/opt/vel/Lumora浏览器.exe"},
      {"/home/me/My Programs/vel.exe", "\"/home/me/My Programs/vel.exe\""},
      {"/opt/a\"b`c$d/vel", "\"/opt/a\\\\\"b\\\\`c\\\\$d/vel\""},
      {"/opt/back\\slash/vel", "\"/opt/back\\\\\\\\slash/vel\""},
      {"/opt/100%/vel", "/opt/100%%/vel"},
      {"/opt/50% off/vel", "\"/opt/50%% off/vel\""},
      {"/opt/line\nbreak/vel", "\"/opt/line\\nbreak/vel\""},
      {"/opt/semi;colon/vel", "\"/opt/semi;colon/vel\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExecArgument(c.path), c.argument);
  }
}

TEST(DesktopEntryTextTest, IsAnApplicationEntryThatStartsTheProgramWithTheAddress) {
  const std::string entry = DesktopEntryText("/opt/my vel/Lumora浏览器.exe");
  // rfind at position 0 checks that the text starts with the group header.
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Lumora浏览器\n"), std::string::npos);
  EXPECT_EQ(ExecLineOf(entry), "Exec=\"/opt/my vel/Lumora浏览器.exe\" %u");
  // The entry carries no MimeType line.
  EXPECT_EQ(entry.find("MimeType="), std::string::npos);
}

}  // namespace
}  // namespace vel::desktop
