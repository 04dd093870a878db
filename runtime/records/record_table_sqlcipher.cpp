#include "runtime/records/record_table_sqlcipher.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <vector>

#include "runtime/shared/record_rows.h"

namespace vel::records {
namespace {

class Database {
 public:
  Database(const std::string& path, const std::string& password) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    if (sqlite3_key(db_, password.data(), static_cast<int>(password.size())) != SQLITE_OK) return;
    usable_ = true;
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Every row of the table in row order; false when it cannot be read.
  bool ReadAll(std::vector<std::string>& columns, std::vector<std::vector<std::string>>& rows) {
    if (!usable_) return false;
    sqlite3_stmt* statement = nullptr;
    const std::string query = std::string("SELECT * FROM \"") + kRecordTableName +
                              "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db_, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return false;
    }
    const int count = sqlite3_column_count(statement);
    for (int column = 0; column < count; ++column) {
      const char* name = sqlite3_column_name(statement, column);
      columns.emplace_back(name != nullptr ? name : "");
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(RowOf(statement, count));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
  }

 private:
  static std::vector<std::string> RowOf(sqlite3_stmt* statement, int count) {
    std::vector<std::string> row;
    row.reserve(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) {
      const auto* text = sqlite3_column_text(statement, column);
      const int size = sqlite3_column_bytes(statement, column);
      row.emplace_back(text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                     static_cast<std::size_t>(size))
                                       : std::string());
    }
    return row;
  }

  sqlite3* db_ = nullptr;
  bool usable_ = false;
};

}  // namespace

std::unique_ptr<RecordTable> OpenSqlCipherTable(const std::string& nativePath,
                                                const std::string& password) {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  {
    Database database(nativePath, password);
    if (!database.ReadAll(columns, rows)) return std::make_unique<shared::RecordRows>();
  }
  return std::make_unique<shared::RecordRows>(std::move(columns), std::move(rows));
}

}  // namespace vel::records
