/*
 * Ties the review queue to the directory file. The queue is seeded with the root's sample players,
 * and the approved players are written to the table file on Publish. DirectoryBytes publishes the
 * first time the file is missing.
 */
#include "server/registration_desk.h"

#include <filesystem>

#include "server/directory_table.h"
#include "server/file_bytes.h"
#include "server/sample_players.h"

namespace velsite {

RegistrationDesk::RegistrationDesk(const std::filesystem::path& dataDirectory,
                                   const std::filesystem::path& root)
    : dataDirectory_(dataDirectory),
      directoryFile_(dataDirectory / "999" / "user.txt"),
      queue_(dataDirectory / "registrations.db", ReadSamplePlayers(root / "999" / "players.txt")) {}

bool RegistrationDesk::Publish() {
  std::error_code error;
  std::filesystem::create_directories(dataDirectory_, error);
  const std::optional<std::vector<Player>> approved = queue_.Approved();
  // Fails when the queue cannot give its approved players or when the table cannot be written.
  return approved && WriteDirectoryTable(directoryFile_, *approved);
}

std::optional<std::string> RegistrationDesk::DirectoryBytes() {
  {
    // The lock covers only the check and the first publish, so concurrent first requests publish
    // once. Publish calls made elsewhere do not take it.
    std::lock_guard lock(firstPublish_);
    std::error_code error;
    if (!std::filesystem::exists(directoryFile_, error) && !Publish()) return std::nullopt;
  }
  // The file is read outside the lock; WriteDirectoryTable renames a complete file into place, so
  // the read never sees a half-written table.
  return ReadFileBytes(directoryFile_);
}

}  // namespace velsite
