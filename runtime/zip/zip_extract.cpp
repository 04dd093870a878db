/*
 * Unpacks a ZIP archive all or nothing. It first settles what earlier killed runs left behind,
 * then plans the whole archive, streams each planned file into a locked staging folder with size
 * checks, and only then commits the files through a journal. Any refusal returns before the target
 * changes, and the staging folder's destructor removes whatever was staged.
 */
#include "runtime/zip/zip_extract.h"

#include "runtime/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/zip/zip_placement.h"
#include "runtime/zip/zip_plan.h"

namespace vel::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

struct ArchiveCloser {
  // The archive is discarded rather than closed because it is opened read-only and nothing is to
  // be written back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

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
    // Checked before writing, so an entry that inflates past its declared size stops without
    // writing the chunk that overruns.
    if (copied > entry.size) return false;
    if (!files::WriteAll(fd, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return false;
    }
  }
  return copied == entry.size;
}

bool StageEntry(zip_t* archive, const PlannedEntry& entry, const fs::path& staged,
                std::vector<char>& buffer) {
  // O_EXCL fails if the staged name already exists, so only a fresh file is written; the 0666 mode
  // is reduced by the umask unless fchmod then sets the archive's bits.
  const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = CopyContent(archive, entry, fd, buffer);
  if (ok && entry.mode >= 0) ok = ::fchmod(fd, static_cast<mode_t>(entry.mode)) == 0;
  // The close result counts too, since a delayed write error may appear only there.
  return ::close(fd) == 0 && ok;
}

// The folders the archive needs that the target does not have yet.
PlacementJournal JournalFor(const Plan& plan, const fs::path& target) {
  PlacementJournal journal;
  for (const std::string& directory : plan.directories) {
    std::error_code error;
    // Folders that already exist are left out, so putting things back removes only folders this
    // extraction made.
    if (!fs::exists(target / directory, error)) journal.newDirectories.push_back(directory);
  }
  for (const PlannedEntry& entry : plan.files) journal.files.push_back({entry.index, entry.path});
  return journal;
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
  // Settled before planning, so that the target checks see the files as the earlier placement left
  // them.
  FinishInterruptedExtractions(targetDirectory);

  const Plan plan = PlanExtraction(archive.get(), targetDirectory, fromGbk);
  if (!plan.refusal.empty()) return Refused(plan.refusal);
  StagingFolder staging(target);
  if (!staging.Valid()) return Refused("the target folder cannot be written");
  std::vector<char> buffer(kBufferSize);
  for (const PlannedEntry& entry : plan.files) {
    if (!StageEntry(archive.get(), entry, staging.FileFor(entry.index), buffer)) {
      return Refused("damaged or oversized entry: " + entry.path);
    }
  }
  if (!staging.Commit(target, JournalFor(plan, target))) {
    return Refused("could not put every file in place");
  }
  return {true, {}};
}

}  // namespace vel::zip
