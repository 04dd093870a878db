// InstallMainProgram: the new build replaces the installed main program in
// one step once it is a whole program; every failure leaves (or puts back)
// the previous main program and ends with the failure message.
#include <gtest/gtest.h>

#include "tests/updater/updater_harness.h"
#include "updater/main_program_install.h"

namespace vel::updatertest {
namespace {

// The message "下载完成" comes while the old program is still installed. The 3000 ms pause comes after
// the new program is in place, and it is followed by exactly one start and the window's close.
TEST_F(UpdaterTest, ACompleteDownloadIsAnnouncedInstalledStartedAndTheUpdaterEnds) {
  Open();
  std::string mainProgramDuringMessage, mainProgramDuringPause;
  // These hooks record the main program's bytes at the moment of the message and of the pause,
  // which proves the order of the steps.
  runtime.onMessageBox = [&](const MessageBoxCall&) {
    mainProgramDuringMessage = FileAt(kMainProgramPath);
  };
  runtime.onPause = [&](int) { mainProgramDuringPause = FileAt(kMainProgramPath); };
  Download(kNewProgram);
  EXPECT_EQ(runtime.messageBoxes, (std::vector<MessageBoxCall>{kDownloadDoneMessage}));
  EXPECT_EQ(mainProgramDuringMessage, kOldProgram) << "nothing is installed before the user saw it";
  EXPECT_EQ(mainProgramDuringPause, kNewProgram);
  EXPECT_EQ(runtime.pauses, std::vector<int>{3000});
  ASSERT_EQ(runtime.startAttempts.size(), 1u);
  EXPECT_TRUE(runtime.Started(kMainProgramPath));
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(FileAt(kMainProgramPath), kNewProgram);
  EXPECT_TRUE(runtime.files.IsExecutable(kMainProgramPath));
  // The fake lists paths with '/' although they were written with backslashes. Neither vel.exe nor
  // a copy of the old program is left.
  EXPECT_EQ(
      runtime.files.Files(),
      (std::vector<std::string>{"C:/vel/FTP.exe", "C:/vel/Lumora浏览器.exe", "C:/vel/corert.fnr"}))
      << "vel.exe is moved, and the previous program goes once the new one runs";
  // The updater's own file is untouched by the install.
  EXPECT_EQ(FileAt(kUpdaterPath),
            "\x7F"
            "ELF updater");
}

TEST_F(UpdaterTest, AFirstInstallMovesTheBuildIntoAnEmptyPlace) {
  // With no installed main program, the build is moved into the empty place, and vel.exe no longer
  // exists afterwards.
  runtime.files.Delete(kMainProgramPath);
  Open();
  Download("#!/bin/sh\necho new\n");
  EXPECT_EQ(runtime.messageBoxes, (std::vector<MessageBoxCall>{kDownloadDoneMessage}));
  EXPECT_EQ(FileAt(kMainProgramPath), "#!/bin/sh\necho new\n");
  EXPECT_TRUE(runtime.Started(kMainProgramPath));
  EXPECT_FALSE(runtime.files.Exists(kNewBuildPath));
  EXPECT_FALSE(Window().IsOpen());
}

struct RefusedInstall {
  const char* name;
  std::string bytes;
  std::int64_t announced;  // total of event 3; negative: none
  // When true, the directory is made read-only after the build is written and before the events
  // are raised.
  bool readOnlyDirectory;
};

// Each case: the old main program stays byte for byte, nothing starts, and
// the updater ends with the failure message after "下载完成".
TEST_F(UpdaterTest, ABrokenDownloadOrAnUnwritableDirectoryLeavesTheOldProgram) {
  // Each case is refused either for its size against the announced total or for bytes that
  // LooksLikeProgram rejects. The web page, for example, is 35 bytes and announced as 35, and it
  // is refused only for how it starts.
  const std::vector<RefusedInstall> cases = {
      {"empty file", "", 0, false},
      {"empty file of no announced size", "", -1, false},
      {"shorter than announced", kNewProgram.substr(0, 10), 37, false},
      {"longer than announced", kNewProgram, 10, false},
      {"a web page", "<html><body>Not Found</body></html>", 35, false},
      {"text", "version 3", -1, false},
      {"directory made read-only before the install", kNewProgram, 37, true},
  };
  for (const RefusedInstall& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene per case, so no file or message carries over from the case before.
    UpdaterScene scene;
    FakeRuntime& rt = scene.runtime;
    scene.Open();
    rt.files.Write(kNewBuildPath, c.bytes);
    if (c.readOnlyDirectory) rt.files.SetReadOnly("C:\\vel");
    // A negative total raises no TotalKnown event. Complete always carries the size actually
    // written.
    if (c.announced >= 0) scene.Downloader().Raise(DownloadEvent::TotalKnown, c.announced);
    scene.Downloader().Raise(DownloadEvent::Complete, static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(rt.messageBoxes,
              (std::vector<MessageBoxCall>{kDownloadDoneMessage, kUpdateFailedMessage}));
    EXPECT_EQ(scene.FileAt(kMainProgramPath), kOldProgram);
    EXPECT_TRUE(rt.files.IsExecutable(kMainProgramPath));
    EXPECT_TRUE(rt.startAttempts.empty());
    EXPECT_TRUE(rt.pauses.empty());
    EXPECT_FALSE(scene.Window().IsOpen());
    // The refused build is gone afterwards, except in the read-only directory, where it stays.
    EXPECT_EQ(rt.files.Exists(kNewBuildPath), c.readOnlyDirectory)
        << "a refused build is deleted where it can be";
  }
}

TEST_F(UpdaterTest, ACompletionWithoutTheFileLeavesTheOldProgram) {
  Open();
  // Complete is raised while nothing exists at kNewBuildPath.
  Downloader().Raise(DownloadEvent::Complete, 37);
  EXPECT_EQ(runtime.messageBoxes,
            (std::vector<MessageBoxCall>{kDownloadDoneMessage, kUpdateFailedMessage}));
  EXPECT_EQ(FileAt(kMainProgramPath), kOldProgram);
  EXPECT_TRUE(runtime.startAttempts.empty());
}

// The failure message comes after the previous program is back, and before
// the window closes.
TEST_F(UpdaterTest, ANewProgramThatDoesNotStartIsReplacedByThePreviousOne) {
  Open();
  // Every start is refused. The single attempt, on the new program, fails, so the previous program
  // is put back but not started again.
  runtime.canStart = [](const std::string&) { return false; };
  std::string mainProgramDuringFailure;
  bool windowOpenDuringFailure = false;
  runtime.onMessageBox = [&](const MessageBoxCall& call) {
    // Only the failure message is inspected, and "下载完成" comes before it.
    if (call.text != kUpdateFailedMessage.text) return;
    mainProgramDuringFailure = FileAt(kMainProgramPath);
    windowOpenDuringFailure = Window().IsOpen();
  };
  Download(kNewProgram);
  EXPECT_EQ(runtime.messageBoxes,
            (std::vector<MessageBoxCall>{kDownloadDoneMessage, kUpdateFailedMessage}));
  EXPECT_EQ(runtime.startAttempts.size(), 1u);
  EXPECT_EQ(mainProgramDuringFailure, kOldProgram);
  EXPECT_TRUE(windowOpenDuringFailure);
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(FileAt(kMainProgramPath), kOldProgram);
  EXPECT_TRUE(runtime.files.IsExecutable(kMainProgramPath));
  EXPECT_FALSE(runtime.files.Exists(kNewBuildPath));
}

// A window closed while "下载完成" was shown has ended the updater.
TEST_F(UpdaterTest, NothingIsInstalledAfterTheWindowClosed) {
  Open();
  // Closing the window inside the "下载完成" message stops the install that would follow.
  runtime.onMessageBox = [&](const MessageBoxCall&) { Window().Close(); };
  Download(kNewProgram);
  EXPECT_EQ(runtime.messageBoxes, (std::vector<MessageBoxCall>{kDownloadDoneMessage}));
  EXPECT_EQ(FileAt(kMainProgramPath), kOldProgram);
  EXPECT_TRUE(runtime.startAttempts.empty());
}

// However the download failed (the runtime reports each as event 10, after
// a total or not), the user is told, gets the installed main program back
// as it was, and the updater ends.
TEST_F(UpdaterTest, AFailedDownloadTellsTheUserAndStartsTheInstalledProgramAgain) {
  // -1 raises Failed with no total before it. 37 raises TotalKnown first.
  for (const std::int64_t announced : {std::int64_t{-1}, std::int64_t{37}}) {
    SCOPED_TRACE(announced);
    UpdaterScene scene;
    FakeRuntime& rt = scene.runtime;
    scene.Open();
    bool startedBeforeTheMessage = true;
    bool windowOpenDuringTheMessage = false;
    rt.onMessageBox = [&](const MessageBoxCall&) {
      startedBeforeTheMessage = !rt.startAttempts.empty();
      windowOpenDuringTheMessage = scene.Window().IsOpen();
    };
    if (announced >= 0) scene.Downloader().Raise(DownloadEvent::TotalKnown, announced);
    // The Failed event is answered with 0.
    EXPECT_EQ(scene.Downloader().Raise(DownloadEvent::Failed, 0), 0);
    EXPECT_EQ(rt.messageBoxes, (std::vector<MessageBoxCall>{kUpdateFailedMessage}));
    EXPECT_FALSE(startedBeforeTheMessage);
    EXPECT_TRUE(windowOpenDuringTheMessage);
    // The attempt is recorded as the updater spelled the path, a backslash folder joined with '/'.
    // Started(kMainProgramPath) still holds for it.
    EXPECT_EQ(rt.startAttempts, std::vector<std::string>{"C:\\vel/Lumora浏览器.exe"});
    EXPECT_TRUE(rt.Started(kMainProgramPath));
    EXPECT_EQ(scene.FileAt(kMainProgramPath), kOldProgram);
    EXPECT_FALSE(rt.files.Exists(kNewBuildPath));
    // No pause here, unlike the 3000 ms after a successful install.
    EXPECT_TRUE(rt.pauses.empty());
    EXPECT_FALSE(scene.Window().IsOpen());
  }
}

// A failure reported after the user closed the window changes nothing.
TEST_F(UpdaterTest, AFailureAfterTheWindowClosedStartsNothing) {
  Open();
  Window().Close();
  Downloader().Raise(DownloadEvent::Failed, 0);
  EXPECT_TRUE(runtime.messageBoxes.empty());
  EXPECT_TRUE(runtime.startAttempts.empty());
}

TEST(UpdateFailedText, NamesTheSitesHostName) {
  // The host is the site without its scheme, port, path or trailing slash. A site without a scheme
  // works too.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8829", "127.0.0.1"},
      {"http://vel.example", "vel.example"},
      {"https://www.vel.example/", "www.vel.example"},
      {"vel.example:80", "vel.example"},
  };
  for (const auto& [site, host] : cases) {
    EXPECT_EQ(UpdateFailedText(site),
              std::string("更新失败，点击FTP.exe尝试！或到") + host + "重新下载");
  }
}

TEST(LooksLikeProgram, KnowsTheStartsOfPrograms) {
  // Accepted are an ELF start, a "#!" script and an "MZ" start. Rejected are empty bytes, a
  // cut-off ELF start, a lone "#", HTML and an archive start.
  EXPECT_TRUE(
      LooksLikeProgram("\x7F"
                       "ELF\x02\x01"));
  EXPECT_TRUE(LooksLikeProgram("#!/bin/sh\n"));
  EXPECT_TRUE(LooksLikeProgram("MZ\x90"));
  EXPECT_FALSE(LooksLikeProgram(""));
  EXPECT_FALSE(
      LooksLikeProgram("\x7F"
                       "EL"));
  EXPECT_FALSE(LooksLikeProgram("#"));
  EXPECT_FALSE(LooksLikeProgram("<!DOCTYPE html>"));
  EXPECT_FALSE(LooksLikeProgram("PK\x03\x04"));
}

}  // namespace
}  // namespace vel::updatertest
