#include "runtime/core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace vel::testing {
namespace {

namespace fs = std::filesystem;

mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacesContentsKeepsPermissionsAndLeavesNoTemporary) {
  TempFolder folder;
  const std::string path = folder / "data.ini";
  const std::string bytes("binary\0data\r\n\xff", 14);

  ASSERT_TRUE(files::WriteAtomically(path, bytes));
  EXPECT_EQ(files::ReadWhole(path), bytes);
  EXPECT_EQ(PermissionsOf(path), 0644u);

  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(files::WriteAtomically(path, "second"));
  EXPECT_EQ(files::ReadWhole(path), "second");
  EXPECT_EQ(PermissionsOf(path), 0600u);

  ASSERT_TRUE(files::WriteAtomically(path, ""));
  EXPECT_EQ(files::ReadWhole(path), "");
  EXPECT_EQ(ListFolder(folder.Path()), "data.ini\n");
}

TEST(AtomicFile, WritesThroughSymbolicLink) {
  TempFolder folder;
  WriteTestFile(folder / "real.reg", "old");
  fs::create_symlink(folder / "real.reg", folder / "link.reg");

  ASSERT_TRUE(files::WriteAtomically(folder / "link.reg", "new"));

  EXPECT_TRUE(fs::is_symlink(folder / "link.reg"));
  EXPECT_EQ(ReadTestFile(folder / "real.reg"), "new");
  EXPECT_EQ(ListFolder(folder.Path()), "link.reg\nreal.reg\n");
}

TEST(AtomicFile, FailureLeavesTargetAndNoTemporary) {
  TempFolder folder;
  // A directory cannot be replaced by a file.
  WriteTestFile(folder / "target/inside", "kept");
  EXPECT_FALSE(files::WriteAtomically(folder / "target", "bytes"));
  EXPECT_EQ(ReadTestFile(folder / "target/inside"), "kept");
  EXPECT_EQ(ListFolder(folder.Path()), "target\n");
  // A folder that does not exist.
  EXPECT_FALSE(files::WriteAtomically(folder / "missing/file", "bytes"));
  EXPECT_FALSE(files::WriteAtomically("", "bytes"));
  EXPECT_EQ(ListFolder(folder.Path()), "target\n");
}

TEST(AtomicFile, ReadWholeOfMissingOrUnreadable) {
  TempFolder folder;
  EXPECT_EQ(files::ReadWhole(folder / "missing"), std::nullopt);
  EXPECT_EQ(files::ReadWhole(folder.Path()), std::nullopt);
}

}  // namespace
}  // namespace vel::testing
