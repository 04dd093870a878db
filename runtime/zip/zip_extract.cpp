#include "runtime/zip/zip_extract.h"

#include "runtime/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/zip/zip_plan.h"

namespace vel::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

// A hidden folder inside the target that holds the unpacked files until they
// move to their places; removed with whatever is left in it.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& target) {
    std::string pattern = (target / ".vel-unpack-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~StagingFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  bool Valid() const { return !path_.empty(); }
  fs::path FileFor(const PlannedEntry& entry) const { return path_ / std::to_string(entry.index); }

 private:
  fs::path path_;
};

// Copies the entry's content into fd; false when it is damaged or longer or
// shorter than declared. An entry that inflates beyond its size stops there.
bool CopyContent(zip_t* archive, const PlannedEntry& entry, int fd, std::vector<char>& buffer) {
  EntryFile file(zip_fopen_index(archive, entry.index, 0));
  if (!file) return false;
  std::uint64_t copied = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    copied += static_cast<std::uint64_t>(got);
    if (copied > entry.size) return false;
    if (!files::WriteAll(fd, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return false;
    }
  }
  return copied == entry.size;
}

bool StageEntry(zip_t* archive, const PlannedEntry& entry, const fs::path& staged,
                std::vector<char>& buffer) {
  const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = CopyContent(archive, entry, fd, buffer);
  if (ok && entry.mode >= 0) ok = ::fchmod(fd, static_cast<mode_t>(entry.mode)) == 0;
  return ::close(fd) == 0 && ok;
}

// Across file systems (a folder of the target that links elsewhere) the file
// is copied beside its place first, so that the place still changes in one step.
bool MoveIntoPlace(const fs::path& staged, const fs::path& place) {
  if (std::rename(staged.c_str(), place.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  const fs::path beside = place.string() + ".part-unpack";
  std::error_code error;
  fs::copy_file(staged, beside, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(beside, fs::status(staged, error).permissions(), error);
  if (!error && std::rename(beside.c_str(), place.c_str()) == 0) return true;
  fs::remove(beside, error);
  return false;
}

bool PlaceEntries(const Plan& plan, const StagingFolder& staging, const fs::path& target) {
  std::error_code error;
  for (const std::string& directory : plan.directories) {
    fs::create_directories(target / directory, error);
    if (error) return false;
  }
  for (const PlannedEntry& entry : plan.files) {
    if (!MoveIntoPlace(staging.FileFor(entry), target / entry.path)) return false;
  }
  return true;
}

ExtractResult Refused(std::string why) { return {false, std::move(why)}; }

}  // namespace

ExtractResult ExtractArchive(const std::string& archivePath, const std::string& targetDirectory,
                             NameDecoder fromGbk) {
  int openError = 0;
  Archive archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
  if (!archive) return Refused("not a readable archive");
  const fs::path target(targetDirectory);
  std::error_code error;
  fs::create_directories(target, error);
  if (!fs::is_directory(target, error)) return Refused("no target folder");

  const Plan plan = PlanExtraction(archive.get(), targetDirectory, fromGbk);
  if (!plan.refusal.empty()) return Refused(plan.refusal);
  StagingFolder staging(target);
  if (!staging.Valid()) return Refused("the target folder cannot be written");
  std::vector<char> buffer(kBufferSize);
  for (const PlannedEntry& entry : plan.files) {
    if (!StageEntry(archive.get(), entry, staging.FileFor(entry), buffer)) {
      return Refused("damaged or oversized entry: " + entry.path);
    }
  }
  if (!PlaceEntries(plan, staging, target)) return Refused("could not put every file in place");
  return {true, {}};
}

}  // namespace vel::zip
