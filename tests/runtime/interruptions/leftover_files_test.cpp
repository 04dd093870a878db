// What the next run sweeps: only the temporary names vel makes itself for
// the same target, and only those that no live writer holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/core/atomic_file.h"
#include "runtime/core/leftover_files.h"
#include "runtime/core/partial_file.h"
#include "runtime/zip/zip_extract.h"
#include "runtime/zip/zip_placement.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace vel::interruptions {
namespace {

using namespace std::chrono_literals;
using testing::ForkedChild;
using testing::TempFolder;
using testing::WriteTestFile;
namespace fs = std::filesystem;

struct SweepCase {
  const char* name;
  bool removed;
};

// Names beside "vel.exe" when a download of "vel.exe" begins.
const SweepCase kBesideDownload[] = {
    {"vel.exe.part-a1b2c3", true},      // a killed download
    {"vel.exe.part-ZZZZZZ", true},      //
    {"vel.exe.part-abc", false},        // not a name vel makes
    {"vel.exe.part-abcdefg", false},    //
    {"vel.exe.part-abc12!", false},     //
    {"vel.exe.part-abc123.txt", false}, //
    {"ftp.zip.part-abc123", false},     // another target's
    {"vel.exe", false},                 //
    {".vel.exe.tmp-abc123", false},     // an atomic write's, swept by those
};

TEST(LeftoverFiles, ADownloadRemovesOnlyKilledDownloadsOfItsTarget) {
  TempFolder folder;
  for (const SweepCase& c : kBesideDownload) WriteTestFile(folder / c.name, "x");
  fs::create_directories(folder / "vel.exe.part-folder");  // a folder is never swept
  files::PartialFile part;
  ASSERT_TRUE(part.Open(folder / "vel.exe"));
  for (const SweepCase& c : kBesideDownload) {
    EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(folder / "vel.exe.part-folder"));
}

TEST(LeftoverFiles, AnAtomicWriteRemovesOnlyKilledWritesOfItsTarget) {
  TempFolder folder;
  WriteTestFile(folder / ".wg.ini.tmp-Ab12Cd", "killed");
  WriteTestFile(folder / ".wg.ini.tmp-Ab12C", "not ours");
  WriteTestFile(folder / ".registry.reg.tmp-Ab12Cd", "another target's");
  ASSERT_TRUE(files::WriteAtomically(folder / "wg.ini", "[bb]\n"));
  EXPECT_FALSE(fs::exists(folder / ".wg.ini.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(folder / ".wg.ini.tmp-Ab12C"));
  EXPECT_TRUE(fs::exists(folder / ".registry.reg.tmp-Ab12Cd"));
}

// Two downloads of one target at once (two copies of the program): the
// second never takes the first one's file away.
TEST(LeftoverFiles, APartialFileThatALiveWriterHoldsStays) {
  TempFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  ForkedChild writer([&] {
    files::PartialFile part;
    const bool opened = part.Open(folder / "ftp.zip");
    (void)!::write(ready[1], opened ? "1" : "0", 1);
    for (;;) ::pause();
    return true;
  });
  char opened = 0;
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(opened, '1');
  files::PartialFile mine;
  ASSERT_TRUE(mine.Open(folder / "ftp.zip"));
  EXPECT_EQ(testing::FolderTree(folder.Path()).size(), 2u) << testing::ListFolder(folder.Path());
  writer.Kill();
  files::PartialFile next;
  ASSERT_TRUE(next.Open(folder / "ftp.zip"));
  EXPECT_EQ(testing::FolderTree(folder.Path()).size(), 2u)
      << "the killed writer's file went, the live one stays: " << testing::ListFolder(folder.Path());
}

// A staging folder without a journal was never decided: it goes, and the
// drive's own files and folders with look-alike names stay.
TEST(LeftoverFiles, UndecidedUnpackingsAreRemovedAndLookAlikesKept) {
  TempFolder folder;
  WriteTestFile(folder / "drive/.vel-unpack-Ab12Cd/0", "half");
  WriteTestFile(folder / "drive/.vel-unpack-Ab12C/0", "a user's");
  WriteTestFile(folder / "drive/.vel-unpack-Ab12Ce", "a user's file");
  zip::FinishInterruptedExtractions(folder / "drive");
  EXPECT_EQ(testing::FolderTree(folder / "drive"),
            (std::set<std::string>{".vel-unpack-Ab12C", ".vel-unpack-Ab12C/0",
                                   ".vel-unpack-Ab12Ce"}));
}

// A journal is only followed to places below the drive: one that names a
// place outside it (a damaged or planted one) is dropped with its folder.
TEST(LeftoverFiles, AJournalNamingAPlaceOutsideTheDriveIsNotFollowed) {
  TempFolder folder;
  WriteTestFile(folder / "drive/.vel-unpack-Ab12Cd/0", "planted");
  for (const std::string& place :
       {std::string("../escaped"), folder / "escaped", std::string("a/../../escaped"),
        std::string("./x")}) {
    SCOPED_TRACE(place);
    WriteTestFile(folder / "drive/.vel-unpack-Ab12Cd/journal", "F0:" + place + std::string(1, '\0'));
    WriteTestFile(folder / "drive/.vel-unpack-Ab12Cd/0", "planted");
    zip::FinishInterruptedExtractions(folder / "drive");
    EXPECT_EQ(testing::FolderTree(folder.Path()), (std::set<std::string>{"drive"}));
  }
}

}  // namespace
}  // namespace vel::interruptions
