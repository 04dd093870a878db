/*
 * Wraps one SQLite connection. The constructor opens the file, applies a key if one is given, and
 * test-reads it, leaving db_ null on any failure. Run prepares, binds, steps and finalizes one
 * statement at a time and collects every column as text. A null db_ makes Run give nothing and
 * Changes give 0.
 */
#include "server/sqlite_db.h"

// Makes sqlite3.h declare sqlite3_key, which is used below for a keyed database.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace velsite {
namespace {

constexpr int kBusyWaitMs = 5000;  // other processes of the site may hold the file a moment

}  // namespace

SqliteDb::SqliteDb(const std::string& path, const std::string& key) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  // sqlite3_open_v2 may hand back a handle even when it fails, so the handle is closed before db_
  // is cleared.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // A statement waits up to 5000 ms for a lock held by another connection before it fails as busy.
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  if (!key.empty()) sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
  // A first read shows whether the file is usable and, when a key was given, whether the key fits;
  // a failed read leaves the object invalid.
  if (!Exec("SELECT count(*) FROM sqlite_master")) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

SqliteDb::~SqliteDb() { sqlite3_close(db_); }

std::optional<std::vector<TextRow>> SqliteDb::Run(const std::string& sql,
                                                  const std::vector<std::string>& parameters) {
  if (db_ == nullptr) return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // Parameters are bound as text starting at position 1; SQLITE_TRANSIENT makes SQLite copy each
    // string.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), parameters[i].data(),
                      static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT);
  }
  std::vector<TextRow> rows;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    TextRow row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // NULL columns become empty strings, so a row cannot tell NULL apart from ''.
      row.emplace_back(text != nullptr
                           ? std::string(text, static_cast<std::size_t>(
                                                   sqlite3_column_bytes(statement, column)))
                           : std::string());
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  // Any ending other than DONE, such as a busy or constraint error, discards the rows already
  // read.
  if (step != SQLITE_DONE) return std::nullopt;
  return rows;
}

int SqliteDb::Changes() const { return db_ != nullptr ? sqlite3_changes(db_) : 0; }

}  // namespace velsite
