#include "runtime/zip/zip_placement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "runtime/core/atomic_file.h"
#include "runtime/core/leftover_files.h"

namespace vel::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kStagingSuffixLength = 6;  // mkdtemp's XXXXXX
constexpr const char* kJournalName = "journal";

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

fs::path StagedFile(const fs::path& staging, std::uint64_t index) {
  return staging / std::to_string(index);
}

fs::path Backup(const fs::path& staging, std::uint64_t index) {
  return staging / ("old-" + std::to_string(index));
}

// The journal is a list of NUL-terminated records: "D" and a new folder, or
// "F", the staged file's index, ":" and its place.
std::string JournalText(const PlacementJournal& journal) {
  std::string text;
  for (const std::string& directory : journal.newDirectories) {
    text += "D" + directory;
    text.push_back('\0');
  }
  for (const PlacedFile& file : journal.files) {
    text += "F" + std::to_string(file.index) + ":" + file.path;
    text.push_back('\0');
  }
  return text;
}

// A place below the target: relative, without "." or ".." steps. Only this
// code writes journals, but one that says otherwise is not followed.
bool StaysBelow(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  for (const fs::path& step : fs::path(path)) {
    if (step == "." || step == ".." || step.empty()) return false;
  }
  return true;
}

std::optional<PlacedFile> ParseFileRecord(const std::string& record) {
  const auto colon = record.find(':');
  if (colon == std::string::npos || colon == 1) return std::nullopt;
  PlacedFile file;
  for (std::size_t i = 1; i < colon; ++i) {
    if (record[i] < '0' || record[i] > '9') return std::nullopt;
    file.index = file.index * 10 + static_cast<std::uint64_t>(record[i] - '0');
  }
  file.path = record.substr(colon + 1);
  if (!StaysBelow(file.path)) return std::nullopt;
  return file;
}

// Nothing when the journal is missing or not one this code wrote.
std::optional<PlacementJournal> ReadJournal(const fs::path& staging) {
  const std::optional<std::string> text = files::ReadWhole((staging / kJournalName).string());
  if (!text || (!text->empty() && text->back() != '\0')) return std::nullopt;
  PlacementJournal journal;
  std::size_t start = 0;
  while (start < text->size()) {
    const std::size_t end = text->find('\0', start);
    const std::string record = text->substr(start, end - start);
    start = end + 1;
    if (record.starts_with("D") && StaysBelow(record.substr(1))) {
      journal.newDirectories.push_back(record.substr(1));
    } else if (const auto file = record.starts_with("F") ? ParseFileRecord(record) : std::nullopt) {
      journal.files.push_back(*file);
    } else {
      return std::nullopt;
    }
  }
  return journal;
}

// A file is placed once its staged copy is gone. What stood in the place is
// moved aside first, unless an earlier, interrupted try already did.
bool PlaceFile(const fs::path& staging, const fs::path& target, const PlacedFile& file) {
  const fs::path staged = StagedFile(staging, file.index), place = target / file.path;
  if (!Exists(staged)) return true;
  const fs::path backup = Backup(staging, file.index);
  if (Exists(place) && !Exists(backup) && std::rename(place.c_str(), backup.c_str()) != 0) {
    return false;
  }
  return std::rename(staged.c_str(), place.c_str()) == 0;
}

void PutFileBack(const fs::path& staging, const fs::path& target, const PlacedFile& file) {
  const fs::path backup = Backup(staging, file.index), place = target / file.path;
  const bool placed = !Exists(StagedFile(staging, file.index));
  if (Exists(backup)) {
    std::rename(backup.c_str(), place.c_str());
  } else if (placed) {
    std::error_code error;
    fs::remove(place, error);  // there was nothing in this place before
  }
}

void PutBack(const fs::path& staging, const fs::path& target, const PlacementJournal& journal) {
  for (auto file = journal.files.rbegin(); file != journal.files.rend(); ++file) {
    PutFileBack(staging, target, *file);
  }
  for (auto directory = journal.newDirectories.rbegin();
       directory != journal.newDirectories.rend(); ++directory) {
    ::rmdir((target / *directory).c_str());  // only when it is empty
  }
}

bool PlaceAll(const fs::path& staging, const fs::path& target, const PlacementJournal& journal) {
  for (const std::string& directory : journal.newDirectories) {
    std::error_code error;
    fs::create_directories(target / directory, error);
    if (error) return false;
  }
  for (const PlacedFile& file : journal.files) {
    if (!PlaceFile(staging, target, file)) return false;
  }
  return true;
}

bool PlaceOrPutBack(const fs::path& staging, const fs::path& target,
                    const PlacementJournal& journal) {
  if (PlaceAll(staging, target, journal)) return true;
  PutBack(staging, target, journal);
  return false;
}

void RemoveStaging(const fs::path& staging) {
  std::error_code error;
  fs::remove_all(staging, error);
}

// A staging folder that no live extraction holds: its journal decides.
void Recover(const fs::path& staging, const fs::path& target) {
  const int fd = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (const std::optional<PlacementJournal> journal = ReadJournal(staging)) {
      PlaceOrPutBack(staging, target, *journal);
    }
    RemoveStaging(staging);
  }
  ::close(fd);
}

}  // namespace

StagingFolder::StagingFolder(const fs::path& target) {
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    std::string pattern = (target / (std::string(kStagingPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && files::ClaimTemporary(fd, pattern)) {
      path_ = pattern;
      fd_ = fd;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
}

StagingFolder::~StagingFolder() {
  if (fd_ < 0) return;
  RemoveStaging(path_);
  ::close(fd_);
}

fs::path StagingFolder::FileFor(std::uint64_t index) const { return StagedFile(path_, index); }

// The staged files are not flushed to disk one by one: a killed process
// loses nothing the kernel holds, and unpacking stays as fast as unzip's.
bool StagingFolder::Commit(const fs::path& target, const PlacementJournal& journal) {
  if (!files::WriteAtomically((path_ / kJournalName).string(), JournalText(journal))) return false;
  return PlaceOrPutBack(path_, target, journal);
}

void FinishInterruptedExtractions(const std::string& targetDirectory) {
  const fs::path target(targetDirectory);
  std::vector<fs::path> leftovers;
  std::error_code error;
  for (fs::directory_iterator entry(target, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (files::IsTemporaryName(name, kStagingPrefix, kStagingSuffixLength)) {
      leftovers.push_back(entry->path());
    }
  }
  for (const fs::path& staging : leftovers) Recover(staging, target);
}

}  // namespace vel::zip
