#include "runtime/records/cipher_database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <string_view>
#include <vector>

namespace vel::records {
namespace {

std::string TableQuery(const char* what) {
  return std::string("SELECT ") + what + " FROM \"" + kRecordTableName + "\"";
}

std::vector<std::string> ColumnNames(sqlite3_stmt* statement, int count) {
  std::vector<std::string> columns;
  for (int column = 0; column < count; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    columns.emplace_back(name != nullptr ? name : "");
  }
  return columns;
}

// The field's text as the library holds it until the next step.
std::string_view FieldOf(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

CipherDatabase::CipherDatabase(const std::string& path, const std::string& key) {
  // One thread uses the connection: the library's own locking is not needed.
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return;
  if (sqlite3_key(db_, key.data(), static_cast<int>(key.size())) != SQLITE_OK) return;
  usable_ = true;
}

CipherDatabase::~CipherDatabase() { sqlite3_close(db_); }

std::optional<RowidRange> CipherDatabase::Rowids() {
  sqlite3_stmt* columns = Prepare(TableQuery("*") + " LIMIT 0");
  const bool named = columns == nullptr || NamesRowid(columns);
  sqlite3_finalize(columns);
  if (named) return std::nullopt;
  const std::optional<std::int64_t> first = Single(TableQuery("min(rowid)"));
  const std::optional<std::int64_t> last = Single(TableQuery("max(rowid)"));
  if (!first || !last) return std::nullopt;
  return RowidRange{*first, *last};
}

// The whole number a query gives, looked up rather than counted: the library
// finds a lone min() or max() of the row id at one end of the table, while
// both in one query would read every row.
std::optional<std::int64_t> CipherDatabase::Single(const std::string& query) {
  sqlite3_stmt* statement = Prepare(query);
  if (statement == nullptr) return std::nullopt;
  std::optional<std::int64_t> value;
  const int step = sqlite3_step(statement);
  if (step == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
    value = sqlite3_column_int64(statement, 0);
  }
  refused_ = step == SQLITE_NOTADB;
  sqlite3_finalize(statement);
  return value;
}

std::unique_ptr<shared::RecordRows> CipherDatabase::Read(std::optional<RowidRange> range) {
  sqlite3_stmt* statement =
      Prepare(TableQuery("*") + (range ? " WHERE rowid BETWEEN ?1 AND ?2" : "") +
              " ORDER BY rowid");
  if (statement == nullptr) return nullptr;
  if (range) {
    sqlite3_bind_int64(statement, 1, range->first);
    sqlite3_bind_int64(statement, 2, range->last);
  }
  const int count = sqlite3_column_count(statement);
  auto table = std::make_unique<shared::RecordRows>(ColumnNames(statement, count));
  std::vector<std::string_view> fields(static_cast<std::size_t>(count));
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    for (int column = 0; column < count; ++column) {
      fields[static_cast<std::size_t>(column)] = FieldOf(statement, column);
    }
    table->Append(fields);
  }
  sqlite3_finalize(statement);
  refused_ = step == SQLITE_NOTADB;
  if (step != SQLITE_DONE) return nullptr;
  return table;
}

// The prepared query; none when the file cannot be read or has no such table.
sqlite3_stmt* CipherDatabase::Prepare(const std::string& query) {
  if (!usable_) return nullptr;
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db_, query.c_str(), -1, &statement, nullptr);
  if (prepared == SQLITE_OK) return statement;
  refused_ = prepared == SQLITE_NOTADB;
  sqlite3_finalize(statement);
  return nullptr;
}

// Whether a column of the table takes one of the names of the row id.
bool CipherDatabase::NamesRowid(sqlite3_stmt* statement) const {
  for (int column = 0; column < sqlite3_column_count(statement); ++column) {
    const char* name = sqlite3_column_name(statement, column);
    if (name == nullptr) return true;
    for (const char* rowid : {"rowid", "_rowid_", "oid"}) {
      if (sqlite3_stricmp(name, rowid) == 0) return true;
    }
  }
  return false;
}

}  // namespace vel::records
