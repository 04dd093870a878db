#include "server/directory_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "server/sqlite_db.h"

namespace velsite {
namespace {

bool FillTable(const std::string& file, const std::vector<Player>& players) {
  SqliteDb db(file, kDirectoryKey);
  if (!db.Valid() || !db.Exec("BEGIN") ||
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

}  // namespace

bool WriteDirectoryTable(const std::filesystem::path& file, const std::vector<Player>& players) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX"));
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);  // readable like any other file of the site
  ::close(fd);
  const bool written = FillTable(temporary, players) && SyncFile(temporary) &&
                       std::rename(temporary.c_str(), file.c_str()) == 0;
  if (!written) std::remove(temporary.c_str());
  return written;
}

}  // namespace velsite
