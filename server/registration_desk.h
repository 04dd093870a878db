// What the maker's site keeps about the friend directory: the review queue
// and the published directory file "/999/user.txt", both in the site's data
// directory. The demo site's sample players (the root's "999/players.txt")
// are listed from the start.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "server/review_queue.h"

namespace velsite {

inline constexpr const char* kDirectoryPath = "/999/user.txt";

class RegistrationDesk {
 public:
  RegistrationDesk(const std::filesystem::path& dataDirectory, const std::filesystem::path& root);

  ReviewQueue& Queue() { return queue_; }
  // Writes the directory file from the approved players.
  bool Publish();
  // The directory file's bytes; publishes first when it was never published.
  std::optional<std::string> DirectoryBytes();
  const std::filesystem::path& DirectoryFile() const { return directoryFile_; }

 private:
  std::filesystem::path dataDirectory_;
  std::filesystem::path directoryFile_;
  ReviewQueue queue_;
  std::mutex firstPublish_;
};

}  // namespace velsite
