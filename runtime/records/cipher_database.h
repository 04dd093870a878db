// One read-only connection to a SQLCipher file, for reading the record
// table's rows (the table kRecordTableName) into a RecordRows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/shared/record_rows.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vel::records {

inline constexpr const char* kRecordTableName = "players";

// Rows numbered first..last by their row ids, both included.
struct RowidRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

class CipherDatabase {
 public:
  // `key` is the password or raw key text.
  CipherDatabase(const std::string& path, const std::string& key);
  ~CipherDatabase();
  CipherDatabase(const CipherDatabase&) = delete;
  CipherDatabase& operator=(const CipherDatabase&) = delete;

  // The row ids of the table's first and last rows; none for a table without
  // rows, one whose rows cannot be picked by row id (a column of one of the
  // row id's names, a table without row ids), or one that cannot be read.
  std::optional<RowidRange> Rowids();
  // The rows in row order, all or those of `range`, read straight into a
  // table; none when they cannot be read.
  std::unique_ptr<shared::RecordRows> Read(std::optional<RowidRange> range = std::nullopt);

  // Whether the last read found no database under the key: a wrong key (or
  // not a database at all), as opposed to a missing table or a damaged one.
  bool Refused() const { return refused_; }

 private:
  sqlite3_stmt* Prepare(const std::string& query);
  std::optional<std::int64_t> Single(const std::string& query);
  bool NamesRowid(sqlite3_stmt* statement) const;

  sqlite3* db_ = nullptr;
  bool usable_ = false;
  bool refused_ = false;
};

}  // namespace vel::records
