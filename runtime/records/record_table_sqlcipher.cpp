#include "runtime/records/record_table_sqlcipher.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/records/cipher_key.h"
#include "runtime/shared/record_rows.h"

namespace vel::records {
namespace {

class Database {
 public:
  // `key` is the password or raw key text.
  Database(const std::string& path, const std::string& key) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return;
    if (sqlite3_key(db_, key.data(), static_cast<int>(key.size())) != SQLITE_OK) return;
    usable_ = true;
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Every row of the table in row order, read straight into a table; none
  // when it cannot be read.
  std::unique_ptr<shared::RecordRows> ReadAll() {
    if (!usable_) return nullptr;
    sqlite3_stmt* statement = nullptr;
    const std::string query = std::string("SELECT * FROM \"") + kRecordTableName +
                              "\" ORDER BY rowid";
    const int prepared = sqlite3_prepare_v2(db_, query.c_str(), -1, &statement, nullptr);
    if (prepared != SQLITE_OK) {
      refused_ = prepared == SQLITE_NOTADB;
      sqlite3_finalize(statement);
      return nullptr;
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

  // Whether the last ReadAll found no database under the key: a wrong key
  // (or not a database at all), as opposed to a missing table or a damaged one.
  bool Refused() const { return refused_; }

 private:
  static std::vector<std::string> ColumnNames(sqlite3_stmt* statement, int count) {
    std::vector<std::string> columns;
    for (int column = 0; column < count; ++column) {
      const char* name = sqlite3_column_name(statement, column);
      columns.emplace_back(name != nullptr ? name : "");
    }
    return columns;
  }

  // The field's text as the library holds it until the next step.
  static std::string_view FieldOf(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
  }

  sqlite3* db_ = nullptr;
  bool usable_ = false;
  bool refused_ = false;
};

}  // namespace

// The key is derived once, here; should the library find no database under
// it, the library gets the password itself, so that no file is ever refused
// because of the faster derivation.
std::unique_ptr<RecordTable> OpenSqlCipherTable(const std::string& nativePath,
                                                const std::string& password) {
  std::unique_ptr<shared::RecordRows> table;
  bool refused = true;
  if (const std::optional<std::string> rawKey = RawKeyFor(nativePath, password)) {
    Database database(nativePath, *rawKey);
    table = database.ReadAll();
    refused = database.Refused();
  }
  if (!table && refused) table = Database(nativePath, password).ReadAll();
  if (!table) return std::make_unique<shared::RecordRows>();
  return table;
}

}  // namespace vel::records
