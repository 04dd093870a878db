// A small handle on an SQLite database (built by SQLCipher, so that a key
// can be given): statements with text parameters, rows as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace velsite {

using TextRow = std::vector<std::string>;

class SqliteDb {
 public:
  // Opens or creates the file; `key` empty: a plain database. Valid() tells
  // whether it could be opened and read.
  SqliteDb(const std::string& path, const std::string& key = {});
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  bool Valid() const { return db_ != nullptr; }
  // Runs a statement with the parameters bound as text; the rows it gives,
  // or nothing when it failed.
  std::optional<std::vector<TextRow>> Run(const std::string& sql,
                                          const std::vector<std::string>& parameters = {});
  bool Exec(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    return Run(sql, parameters).has_value();
  }
  // Rows changed by the last statement.
  int Changes() const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace velsite
