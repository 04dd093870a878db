#include "server/directory_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/leftover_files.h"
#include "server/sqlite_db.h"

namespace velsite {
namespace {

constexpr std::size_t kSuffixLength = 6;  // mkstemp's XXXXXX

// The file is new and nobody reads it before it is renamed, so it needs no
// rollback journal: a writer killed on the way leaves only the file itself.
bool FillTable(const std::string& file, const std::vector<Player>& players) {
  SqliteDb db(file, kDirectoryKey);
  if (!db.Valid() || !db.Exec("PRAGMA journal_mode = OFF") || !db.Exec("BEGIN") ||
      !db.Exec("CREATE TABLE players (\"QQ号\" TEXT, \"农场等级\" TEXT, \"牧场等级\" TEXT, "
               "\"加我要求\" TEXT)")) {
    return false;
  }
  for (const Player& p : players) {
    if (!db.Exec("INSERT INTO players VALUES (?, ?, ?, ?)",
                 {p.qq, p.farmLevel, p.pastureLevel, p.condition})) {
      return false;
    }
  }
  return db.Exec("COMMIT");
}

bool SyncFile(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// A temporary of its own, held (see leftover_files.h) until it is renamed or
// removed; -1 when none could be made.
int CreateTemporary(const std::string& prefix, std::string& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = prefix + "XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0 || vel::files::ClaimTemporary(fd, path)) return fd;
    ::close(fd);
  }
  return -1;
}

}  // namespace

bool WriteDirectoryTable(const std::filesystem::path& file, const std::vector<Player>& players) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::string prefix = "." + file.filename().string() + ".";
  vel::files::RemoveLeftovers(file.parent_path().string(), prefix, kSuffixLength);
  std::string temporary;
  const int fd = CreateTemporary((file.parent_path() / prefix).string(), temporary);
  if (fd < 0) return false;
  ::fchmod(fd, 0644);  // readable like any other file of the site
  const bool written = FillTable(temporary, players) && SyncFile(temporary) &&
                       std::rename(temporary.c_str(), file.c_str()) == 0;
  if (!written) std::remove(temporary.c_str());
  ::close(fd);
  return written;
}

}  // namespace velsite
