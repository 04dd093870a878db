// The version check at the end of start-up: which server files ask to update,
// and what OK and Cancel do.
#include <gtest/gtest.h>

#include "tests/plugins/plugin_harness.h"

namespace vel::plugintest {
namespace {

const MessageBoxCall kUpdatePrompt{"Lumora助手vel浏览器有新版本，更新后能获得更多体验与功能",
                                   "更新提示", MessageIcon::None, MessageButtons::OkCancel};

class VersionCheckTest : public PluginTest {};

TEST_F(VersionCheckTest, OnlyAPublishedVersionOtherThanOursPrompts) {
  struct Case {
    const char* name;
    std::optional<std::string> serverFile;  // nullopt: the site is unreachable
    std::string previousCopy;               // wg.ini from an earlier start
    std::string version;                    // what 编辑框7 holds
    bool prompts;
    int status = 200;  // of the site's answer
    bool keptCopyReadOnly = false;  // the fetched file cannot replace it
  };
  const std::vector<Case> cases = {
      {"ours", ServerFile("2"), "", "2", false},
      {"newer", ServerFile("3"), "", "3", true},
      {"2.0", ServerFile("2.0"), "", "2.0", true},
      {"02", ServerFile("02"), "", "02", true},
      {"v2", ServerFile("v2"), "", "v2", true},
      {"older", ServerFile("1"), "", "1", true},
      {"no section bb", ServerFile(std::nullopt), "", "", false},
      {"empty version", ServerFile(""), "", "", false},
      {"empty file", std::string(), "", "", false},
      {"offline, no copy yet", std::nullopt, "", "", false},
      // A kept copy still captions the buttons, but offers no update that
      // could not be fetched.
      {"offline, last copy published 3", std::nullopt, ServerFile("3"), "3", false},
      {"404, last copy published 3", "not here", ServerFile("3"), "3", false, 404},
      {"500, last copy published 3", "oops", ServerFile("3"), "3", false, 500},
      {"online, last copy published 2, now 3", ServerFile("3"), ServerFile("2"), "3", true},
      {"online, last copy published 3, now 2", ServerFile("2"), ServerFile("3"), "2", false},
      // The site's file could not be kept: the old copy's version is no offer.
      {"online 2, read-only copy published 3", ServerFile("2"), ServerFile("3"), "3", false,
       200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginHarness test;
    if (c.serverFile) {
      test.Serve(*c.serverFile);
      test.runtime.httpResponses[kServerFileUrl].ok = c.status == 200;
      test.runtime.httpResponses[kServerFileUrl].status = c.status;
    } else {
      test.runtime.httpResponses.clear();
    }
    if (!c.previousCopy.empty()) test.runtime.PutText("C:\\vel\\wg.ini", c.previousCopy);
    if (c.keptCopyReadOnly) test.runtime.files.SetReadOnly("C:\\vel\\wg.ini");
    test.Start({MessageAnswer::Cancel});
    EXPECT_EQ(test.Field("编辑框7"), c.version);
    const std::vector<MessageBoxCall> shown = test.TakeMessages();
    if (c.prompts) {
      EXPECT_EQ(shown, std::vector<MessageBoxCall>{kUpdatePrompt});
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
}

TEST_F(VersionCheckTest, OkStartsTheUpdaterAndEndsWithCodeZero) {
  Serve(ServerFile("3"));
  runtime.AllowStart("C:\\vel/FTP.exe");
  std::vector<std::string> startsBeforeExit;
  runtime.AddExitRoutine([&] { startsBeforeExit = runtime.startedPrograms; });

  EXPECT_EQ(StartUntilExit({MessageAnswer::Ok}), 0);
  EXPECT_EQ(startsBeforeExit, std::vector<std::string>{"C:\\vel/FTP.exe"});
  EXPECT_EQ(TakeMessages(), std::vector<MessageBoxCall>{kUpdatePrompt});
  EXPECT_EQ(program.download.Downloader, nullptr) << "the exit routines released the downloader";
}

TEST_F(VersionCheckTest, OkWithoutAnUpdaterStillEndsQuietly) {
  Serve(ServerFile("3"));
  EXPECT_EQ(StartUntilExit({MessageAnswer::Ok}), 0);
  EXPECT_EQ(runtime.startAttempts, std::vector<std::string>{"C:\\vel/FTP.exe"});
  EXPECT_TRUE(runtime.startedPrograms.empty());
  EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(VersionCheckTest, CancelGoesOn) {
  Serve(ServerFile("3"));
  EXPECT_EQ(StartUntilExit({MessageAnswer::Cancel}), std::nullopt);
  EXPECT_TRUE(Main().IsOpen());
  EXPECT_TRUE(runtime.startAttempts.empty());
  EXPECT_FALSE(runtime.exitCode.has_value());
}

}  // namespace
}  // namespace vel::plugintest
