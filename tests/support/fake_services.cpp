/*
 * Implements the recording fakes for downloads, record tables and process memory. FakeDownloader
 * keeps every request it is given and lets a test drive the latest request's callback.
 * FakeRecordTable turns maps of named fields into the column list and row grid its base class
 * takes. FakeProcessMemory serves reads and writes from byte blocks keyed by start address,
 * logging every read and each write that lands.
 */
#include "tests/support/fake_services.h"

#include <set>

namespace vel {

// The request is recorded before onStart runs, so the hook already sees it in requests; clearing
// cancelled lets a restart after Cancel read as not cancelled.
bool FakeDownloader::Start(const DownloadRequest& request) {
  requests.push_back(request);
  cancelled = false;
  if (onStart) onStart(request);
  return startResult;
}

// Gives 0 and calls nothing when no download started or the last request has no callback; the
// callback's other arguments are passed as 0.
int FakeDownloader::Raise(DownloadEvent event, std::int64_t value) {
  if (requests.empty() || !requests.back().callback) return 0;
  return requests.back().callback(event, 0, value, 0, 0);
}

namespace {

// The std::set sorts and merges the names, so the columns are the union of all rows' fields: rows
// {b, a} and {a, c} give a, b, c.
std::vector<std::string> ColumnsOf(const std::vector<FakeRecordTable::Row>& rows) {
  std::set<std::string> names;
  for (const FakeRecordTable::Row& row : rows) {
    for (const auto& field : row) names.insert(field.first);
  }
  return {names.begin(), names.end()};
}

// Each row yields one field per column, in column order, and an empty string where the row lacks
// that field.
std::vector<std::vector<std::string>> FieldsOf(const std::vector<FakeRecordTable::Row>& rows,
                                               const std::vector<std::string>& columns) {
  std::vector<std::vector<std::string>> table;
  for (const FakeRecordTable::Row& row : rows) {
    std::vector<std::string>& fields = table.emplace_back();
    for (const std::string& column : columns) {
      auto it = row.find(column);
      fields.push_back(it == row.end() ? std::string() : it->second);
    }
  }
  return table;
}

}  // namespace

// ColumnsOf is computed twice; both calls see the same rows and give the same list, so names and
// fields line up.
FakeRecordTable::FakeRecordTable(const std::vector<Row>& rows)
    : shared::RecordRows(ColumnsOf(rows), FieldsOf(rows, ColumnsOf(rows))) {}

std::optional<std::string> FakeProcessMemory::Read(std::uint64_t address, std::size_t size) {
  reads.emplace_back(address, size);
  // The bounds are checked by subtraction rather than address + size, so no sum can wrap. With a
  // block of 8 bytes at 100, Read(104, 4) returns its last four bytes and Read(104, 5) fails. Only
  // one block serves a read, so a range spanning two adjacent blocks gives nullopt.
  for (const auto& [start, bytes] : blocks) {
    if (address >= start && address - start <= bytes.size() &&
        size <= bytes.size() - (address - start)) {
      return bytes.substr(static_cast<std::size_t>(address - start), size);
    }
  }
  return std::nullopt;
}

bool FakeProcessMemory::Write(std::uint64_t address, const std::string& bytes) {
  for (auto& [start, block] : blocks) {
    // A write must fit wholly inside one block, so block sizes never change; a write that fits
    // nowhere is not logged.
    if (address >= start && address - start + bytes.size() <= block.size()) {
      block.replace(static_cast<std::size_t>(address - start), bytes.size(), bytes);
      writes.emplace_back(address, bytes);
      return true;
    }
  }
  return false;
}

}  // namespace vel
