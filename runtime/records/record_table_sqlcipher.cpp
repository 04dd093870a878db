#include "runtime/records/record_table_sqlcipher.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/records/cipher_database.h"
#include "runtime/records/cipher_key.h"
#include "runtime/shared/record_rows.h"

namespace vel::records {
namespace {

// Tables whose row ids span fewer numbers are read on one thread.
constexpr std::uint64_t kSplitFrom = 4096;

struct ReadResult {
  std::unique_ptr<shared::RecordRows> rows;  // none when the table could not be read
  bool refused = false;                      // no database under the key
};

std::uint64_t Span(RowidRange range) {
  return static_cast<std::uint64_t>(range.last) - static_cast<std::uint64_t>(range.first);
}

// Rows first..middle and middle + 1..last.
std::pair<RowidRange, RowidRange> Halves(RowidRange all) {
  const auto middle =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(all.first) + Span(all) / 2);
  return {{all.first, middle}, {middle + 1, all.last}};
}

// Runs `work` on a thread of its own, or here when none can be started; the
// thread is waited for when it goes out of scope, however that scope ends.
std::jthread Start(const std::function<void()>& work) {
  try {
    return std::jthread(work);
  } catch (const std::system_error&) {
    work();
    return {};
  }
}

// Which file a path names: a replacement gives the path another. None when
// the path names no file.
std::optional<std::pair<dev_t, ino_t>> FileAt(const std::string& nativePath) {
  struct stat info {};
  if (stat(nativePath.c_str(), &info) != 0) return std::nullopt;
  return std::pair(info.st_dev, info.st_ino);
}

// The rows read with raw key data, which costs a connection no derivation:
// a large table is read in two halves by row id, the second on a second
// connection on a thread of its own, and the halves put end to end. A
// connection holds the file from its opening on; the halves are only read
// apart when the path named the same file before the first opening and after
// the second, so that they never come from two versions of the file.
ReadResult ReadWithRawKey(const std::string& nativePath, const std::string& rawKey) {
  const auto before = FileAt(nativePath);
  CipherDatabase database(nativePath, rawKey);
  CipherDatabase second(nativePath, rawKey);
  const bool sameFile = before && before == FileAt(nativePath);
  const std::optional<RowidRange> rowids = database.Rowids();
  if (database.Refused()) return {nullptr, true};
  if (!sameFile || !rowids || Span(*rowids) < kSplitFrom) {
    std::unique_ptr<shared::RecordRows> rows = database.Read();
    return {std::move(rows), database.Refused()};
  }
  const auto [front, back] = Halves(*rowids);
  std::unique_ptr<shared::RecordRows> backRows;
  std::jthread helper =
      Start([&second, &backRows, back = back] { backRows = second.Read(back); });
  std::unique_ptr<shared::RecordRows> rows = database.Read(front);
  if (helper.joinable()) helper.join();
  if (!rows || !backRows || !rows->AppendRecords(*backRows)) return {nullptr, false};
  return {std::move(rows), false};
}

}  // namespace

// The key is derived once, here; should the library find no database under
// it, the library gets the password itself, so that no file is ever refused
// because of the faster derivation.
std::unique_ptr<RecordTable> OpenSqlCipherTable(const std::string& nativePath,
                                                const std::string& password) {
  ReadResult read{nullptr, true};
  if (const std::optional<std::string> rawKey = RawKeyFor(nativePath, password)) {
    read = ReadWithRawKey(nativePath, *rawKey);
  }
  if (!read.rows && read.refused) read.rows = CipherDatabase(nativePath, password).Read();
  if (!read.rows) return std::make_unique<shared::RecordRows>();
  return std::move(read.rows);
}

}  // namespace vel::records
