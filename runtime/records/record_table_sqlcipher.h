// Record tables stored as SQLCipher databases: the table "players" (or
// whatever the file holds under that name), its rows in row order as
// records numbered from 1, its columns as named text fields.
#pragma once

#include <memory>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::records {

// Opens the file read-only with the password and the library's default
// cipher settings, reads every record (a large table on two threads) and
// lets the file go again. A file
// that is missing, empty, not a database, locked with another password or
// without the table gives a table of zero records.
std::unique_ptr<RecordTable> OpenSqlCipherTable(const std::string& nativePath,
                                                const std::string& password);

}  // namespace vel::records
