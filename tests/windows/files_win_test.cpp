// runtime_core's files on Windows (UTF-8 paths through the wide functions, atomic
// replacement) and the runtime's program start.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/atomic_file.h"
#include "runtime/win/process_start_win.h"
#include "tests/windows/win_test_support.h"

namespace vel::wintest {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(20);

TEST(AtomicFile, WritesNewFilesAndReplacesOldOnesWhole) {
  ScratchFolder folder("-文件");
  const std::string path = Utf8Of(folder / "启动配置.ini");
  ASSERT_TRUE(files::WriteAtomically(path, std::string("[a]\r\nk=1\0x", 10)));
  EXPECT_EQ(files::ReadWhole(path), std::string("[a]\r\nk=1\0x", 10));
  ASSERT_TRUE(files::WriteAtomically(path, "new"));
  EXPECT_EQ(ReadBytes(Utf8Path(path)), "new");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FailsWithoutAFolderOrOverAFolderAndLeavesThingsAsTheyWere) {
  ScratchFolder folder;
  EXPECT_FALSE(files::WriteAtomically(Utf8Of(folder / "missing" / "a.ini"), "x"));
  fs::create_directory(folder / "dir");
  EXPECT_FALSE(files::WriteAtomically(Utf8Of(folder / "dir"), "x"));
  EXPECT_TRUE(fs::is_directory(folder / "dir"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
  EXPECT_EQ(files::ReadWhole(Utf8Of(folder / "missing.ini")), std::nullopt);
  EXPECT_EQ(files::ReadWhole(Utf8Of(folder / "dir")), std::nullopt);
}

// The program starts in its own folder, whose path holds blanks and Chinese;
// the test waits for it to end.
TEST(ProgramStart, StartsAProgramWithoutWaitingForIt) {
  ScratchFolder folder("-程序 启动");
  const fs::path program = folder / "插件 Q2.exe";
  fs::copy_file(Utf8Path(START_MARKER), program);

  ASSERT_TRUE(win::StartDetachedProgram(Utf8Of(program)));

  std::optional<std::string> id;
  ASSERT_TRUE(WaitUntil([&] { return (id = ReadBytes(folder / "started.txt")) && !id->empty(); },
                        kTimeLimit));
  const HANDLE started = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(*id)));
  if (started != nullptr) {
    EXPECT_EQ(WaitForSingleObject(started, 20000), WAIT_OBJECT_0);
    CloseHandle(started);
  }
}

TEST(ProgramStart, AMissingProgramDoesNotStart) {
  ScratchFolder folder;
  EXPECT_FALSE(win::StartDetachedProgram(Utf8Of(folder / "missing.exe")));
  EXPECT_FALSE(win::StartDetachedProgram(""));
}

}  // namespace
}  // namespace vel::wintest
