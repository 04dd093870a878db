// The file operations that install a program, on the real file system:
// exchanging two files in one step and letting a file run.
#include "runtime/core/program_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"

namespace vel::files {
namespace {

namespace fs = std::filesystem;

class ProgramFileTest : public ::testing::Test {
 protected:
  // The folder becomes removable again.
  void TearDown() override {
    // Both steps undo whatever a test did, so the temporary folder can be deleted. Their failures
    // are ignored because most tests never changed the folder.
    SetImmutable(dir_, false);
    std::error_code error;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
  }

  std::string Put(const std::string& name, const std::string& bytes, mode_t mode) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // chmod.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
    return path;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static mode_t Mode(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return status.st_mode & 07777;
  }
  // The directory's immutable flag: even root may then not change its entries.
  static bool SetImmutable(const std::string& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The flags are read, changed and written back, so any other flags the directory has are kept.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  // Entries of the directory may not change: write permission taken away,
  // or, for root, whom permission bits do not stop, the immutable flag.
  bool MakeDirectoryUnchangeable() {
    // Outside root, 0555 takes write permission away from everyone, which stops renames in the
    // directory.
    if (::geteuid() != 0) return ::chmod(dir_.c_str(), 0555) == 0;
    return SetImmutable(dir_, true);
  }

  testing::TempFolder folder_;
  // Bound after folder_ is built, because folder_ is declared first.
  const std::string& dir_ = folder_.Path();
};

// The mode travels with the contents, so a second Exchange restores both files.
TEST_F(ProgramFileTest, ExchangeSwapsContentsAndModes) {
  const std::string installed = Put("Lumora浏览器.exe", "old program", 0755);
  const std::string download = Put("vel.exe", "new program!", 0644);
  ASSERT_TRUE(Exchange(download, installed));
  EXPECT_EQ(Bytes(installed), "new program!");
  EXPECT_EQ(Mode(installed), 0644u);
  EXPECT_EQ(Bytes(download), "old program");
  EXPECT_EQ(Mode(download), 0755u);
  ASSERT_TRUE(Exchange(download, installed));
  EXPECT_EQ(Bytes(installed), "old program");
}

TEST_F(ProgramFileTest, ExchangeRefusesWhatIsNotTwoFilesAndChangesNothing) {
  const std::string installed = Put("Lumora浏览器.exe", "old program", 0755);
  fs::create_directory(dir_ + "/folder");
  // A missing path and a directory are refused on either side, and the installed file keeps its
  // bytes.
  for (const std::string& other : {dir_ + "/missing", dir_ + "/folder"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(Exchange(other, installed));
    EXPECT_FALSE(Exchange(installed, other));
    EXPECT_EQ(Bytes(installed), "old program");
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
  EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

TEST_F(ProgramFileTest, ExchangeInAnUnchangeableDirectoryFailsAndChangesNothing) {
  const std::string installed = Put("Lumora浏览器.exe", "old program", 0755);
  const std::string download = Put("vel.exe", "new program!", 0644);
  // The test is skipped when neither the chmod nor the flag could be applied.
  if (!MakeDirectoryUnchangeable()) GTEST_SKIP() << "no immutable flag on this file system";
  EXPECT_FALSE(Exchange(download, installed));
  EXPECT_EQ(Bytes(installed), "old program");
  EXPECT_EQ(Bytes(download), "new program!");
}

TEST_F(ProgramFileTest, MakeExecutableGivesRunBitsWhereThereAreReadBits) {
  // An execute bit is added for each class that has read: 0644 becomes 0755 and 0640 becomes 0750.
  // Write-only 0200 gets none, and 0755 stays as it is.
  const std::pair<mode_t, mode_t> cases[] = {
      {0644, 0755}, {0600, 0700}, {0640, 0750}, {0755, 0755}, {0200, 0200}};
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before);
    const std::string file = Put("vel.exe", "#!/bin/sh\n", before);
    ASSERT_TRUE(MakeExecutable(file));
    EXPECT_EQ(Mode(file), after);
    fs::remove(file);
  }
  // A missing path and a directory both make MakeExecutable fail.
  EXPECT_FALSE(MakeExecutable(dir_ + "/missing"));
  fs::create_directory(dir_ + "/folder");
  EXPECT_FALSE(MakeExecutable(dir_ + "/folder"));
}

}  // namespace
}  // namespace vel::files
