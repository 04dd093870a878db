// Writers killed at random moments, and at their most exposed one, over many
// runs: what they replace is the old state or the new one, never a mix, and
// the next run leaves no temporary behind. Writers that run into a full disk
// fail, keep the old state and leave nothing of their own.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <random>

#include "runtime/core/atomic_file.h"
#include "runtime/core/partial_file.h"
#include "runtime/zip/zip_extract.h"
#include "tests/runtime/interruptions/interrupted_writers.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace vel::interruptions {
namespace {

using namespace std::chrono_literals;
using testing::ChildLimits;
using testing::ForkedChild;
using testing::TempFolder;

constexpr int kKills = 24;
constexpr auto kBound = 10s;

std::string Describe(const FolderState& state) {
  std::string text;
  for (const auto& [path, bytes] : state) text += path + " (" + std::to_string(bytes.size()) + ")\n";
  return text;
}

// How long one undisturbed write runs, so that random kill points spread over it.
std::chrono::microseconds MeasureWrite(const Writer& writer) {
  TempFolder folder;
  writer.prepare(folder.Path());
  const auto start = std::chrono::steady_clock::now();
  ForkedChild child([&] { return writer.write(folder.Path()); });
  EXPECT_EQ(child.Wait(kBound), 0) << "the writer works when left alone";
  EXPECT_EQ(StateOf(folder.Path()), writer.newState) << Describe(StateOf(folder.Path()));
  return std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
}

class KilledWriter : public ::testing::TestWithParam<Writer (*)()> {};

TEST_P(KilledWriter, LeavesTheOldOrTheNewStateAndTheNextRunCleansUp) {
  const Writer writer = GetParam()();
  const auto duration = MeasureWrite(writer);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(0, duration.count() * 5 / 4);
  for (int run = 0; run < kKills; ++run) {
    TempFolder folder;
    writer.prepare(folder.Path());
    {
      ForkedChild child([&] { return writer.write(folder.Path()); });
      if (run % 2 == 1 && writer.worstMoment) {
        testing::SpinUntil(
            [&] { return !child.Running() || writer.worstMoment(folder.Path()); }, kBound);
      } else {
        testing::SpinFor(std::chrono::microseconds(moment(random)));
      }
      child.Kill();
    }
    writer.nextRun(folder.Path());
    const FolderState after = StateOf(folder.Path());
    ASSERT_TRUE(after == writer.oldState || after == writer.newState)
        << "run " << run << " left:\n" << Describe(after);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledWriter,
                         ::testing::Values(&AtomicFileWriter, &DownloadWriter, &ExchangeWriter,
                                           &UnpackWriter),
                         [](const auto& info) { return info.param().name; });

// ---- A full disk ----------------------------------------------------------------

constexpr std::uint64_t kDiskRoom = 64 * 1024;
constexpr std::size_t kTooBig = 1 << 20;

struct DiskCase {
  const char* name;
  bool (*write)(const std::string& folder);
};

bool ReplaceAtomically(const std::string& folder) {
  return files::WriteAtomically(folder + "/target", std::string(kTooBig, 'n'));
}

bool Download(const std::string& folder) {
  files::PartialFile part;
  if (!part.Open(folder + "/target")) return false;
  const std::string chunk(16384, 'n');
  for (std::size_t written = 0; written < kTooBig; written += chunk.size()) {
    if (!part.Write(chunk.data(), chunk.size())) return false;
  }
  return part.Commit();
}

bool Unpack(const std::string& folder) {
  return zip::ExtractArchive(folder + "/big.zip", folder + "/drive",
                             [](std::string_view name) { return std::string(name); })
      .ok;
}

class FullOrReadOnlyDisk : public ::testing::TestWithParam<DiskCase> {
 protected:
  // The old files of every case, and the archive that the unpacking takes.
  static void PrepareOldFiles(const std::string& folder) {
    testing::WriteTestFile(folder + "/target", "old");
    testing::WriteTestFile(folder + "/drive/folder/small.txt", "old");
    testing::WriteTestFile(folder + "/big.zip", BigArchive(kTooBig));
  }

  void ExpectFailureThatLeavesNoTrace(const std::string& folder, ChildLimits limits) {
    const FolderState before = StateOf(folder);
    ForkedChild child([&] { return GetParam().write(folder); }, limits);
    EXPECT_EQ(child.Wait(kBound), 1) << "the failure is reported";
    const FolderState after = StateOf(folder);
    EXPECT_EQ(after, before) << Describe(after);
  }
};

// A file size limit: a write past it fails with EFBIG.
TEST_P(FullOrReadOnlyDisk, TheWriteFailsAndLeavesTheOldFilesAndNoneOfItsOwn) {
  TempFolder folder;
  PrepareOldFiles(folder.Path());
  ExpectFailureThatLeavesNoTrace(folder.Path(), ChildLimits{.maxFileBytes = kDiskRoom});
}

// A small file system of its own that fills up (ENOSPC) or is made read-only
// (EROFS). Mounting needs the right to (root in CI); elsewhere the file size
// limit above stands in for the full disk.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& where) : where_(where) {
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1536k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST_P(FullOrReadOnlyDisk, OnAFileSystemThatFillsUpTheWriteFailsAlike) {
  TempFolder folder;
  SmallFileSystem disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a file system here";
  PrepareOldFiles(folder.Path());
  ExpectFailureThatLeavesNoTrace(folder.Path(), {});
}

TEST_P(FullOrReadOnlyDisk, OnAFileSystemMadeReadOnlyTheWriteFailsAlike) {
  TempFolder folder;
  SmallFileSystem disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a file system here";
  PrepareOldFiles(folder.Path());
  ASSERT_TRUE(disk.MakeReadOnly());
  ExpectFailureThatLeavesNoTrace(folder.Path(), {});
}

INSTANTIATE_TEST_SUITE_P(Writers, FullOrReadOnlyDisk,
                         ::testing::Values(DiskCase{"AtomicFile", &ReplaceAtomically},
                                           DiskCase{"Download", &Download},
                                           DiskCase{"Unpack", &Unpack}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::interruptions
