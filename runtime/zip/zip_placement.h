// Putting unpacked files in their places all or nothing, across kills.
//
// The files wait in a staging folder inside the target, named by their index
// in the archive. Once every one is whole there, a journal in the staging
// folder lists the new folders to make and each file's place; from then on
// the placement is decided. Each file that stands in a place is first moved
// aside into the staging folder (its backup), then the new one takes the
// place. When a step fails, everything is put back as it was. When the
// process dies on the way, the next extraction into that target, or the next
// start of the runtime, finishes the placement from the journal (or puts it
// back when it cannot finish); a staging folder without a journal was never
// decided and is removed with its contents. A staging folder whose extraction
// still runs is held with a lock and left alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vel::zip {

// The staging folder's name: this prefix and six random letters and digits.
inline constexpr const char* kStagingPrefix = ".vel-unpack-";

struct PlacedFile {
  std::uint64_t index = 0;  // the staged file's name
  std::string path;         // its place, relative to the target, "/" separated
};

struct PlacementJournal {
  std::vector<std::string> newDirectories;  // parents first; removed again when put back
  std::vector<PlacedFile> files;
};

// A staging folder inside the target, held by this process until it is gone.
class StagingFolder {
 public:
  explicit StagingFolder(const std::filesystem::path& target);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  bool Valid() const { return fd_ >= 0; }
  std::filesystem::path FileFor(std::uint64_t index) const;
  // Writes the journal and puts every file in place; false when it was all
  // put back, and the target is as it was.
  bool Commit(const std::filesystem::path& target, const PlacementJournal& journal);

 private:
  std::filesystem::path path_;
  int fd_ = -1;  // holds the lock
};

// Finishes or puts back what killed extractions into `targetDirectory` left
// behind, and removes their staging folders.
void FinishInterruptedExtractions(const std::string& targetDirectory);

}  // namespace vel::zip
