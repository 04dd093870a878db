/*
 * Keeps a record table as one block of text plus each field's end offset, record after record and
 * column after column, so that Field finds a cell by arithmetic.
 */
#include "runtime/shared/record_rows.h"

#include <algorithm>
#include <utility>

namespace vel::shared {

RecordRows::RecordRows(std::vector<std::string> columns) : columns_(std::move(columns)) {}

RecordRows::RecordRows(std::vector<std::string> columns,
                       std::vector<std::vector<std::string>> rows)
    : columns_(std::move(columns)) {
  std::vector<std::string_view> fields;
  for (const std::vector<std::string>& row : rows) {
    fields.assign(row.begin(), row.end());
    Append(fields);
  }
}

void RecordRows::Append(std::span<const std::string_view> fields) {
  const std::size_t given = std::min(fields.size(), columns_.size());
  // Each record gets one end per column even for a short row, keeping a cell's index at record ×
  // columns + column.
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (column < given) text_.append(fields[column]);
    ends_.push_back(text_.size());
  }
  ++records_;
}

bool RecordRows::AppendRecords(const RecordRows& other) {
  if (other.columns_ != columns_) return false;
  const std::size_t offset = text_.size();
  text_.append(other.text_);
  ends_.reserve(ends_.size() + other.ends_.size());
  // Shifts the other table's ends past this text: with 10 bytes here, an end of 3 there becomes
  // 13.
  for (const std::size_t end : other.ends_) ends_.push_back(offset + end);
  records_ += other.records_;
  return true;
}

int RecordRows::RecordCount() const { return records_; }

bool RecordRows::GoTo(int record) {
  if (record < 1 || record > RecordCount()) return false;
  current_ = record;
  return true;
}

std::string RecordRows::Field(const std::string& name) const {
  if (current_ < 1) return {};
  const auto column = std::find(columns_.begin(), columns_.end(), name);
  if (column == columns_.end()) return {};
  const std::size_t cell =
      static_cast<std::size_t>(current_ - 1) * columns_.size() +
      static_cast<std::size_t>(column - columns_.begin());
  // With 2 columns, record 2's second field is cell 3, running from ends_[2] to ends_[3].
  const std::size_t begin = cell == 0 ? 0 : ends_[cell - 1];
  return text_.substr(begin, ends_[cell] - begin);
}

}  // namespace vel::shared
