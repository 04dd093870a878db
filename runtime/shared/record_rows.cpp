#include "runtime/shared/record_rows.h"

#include <utility>

namespace vel::shared {

RecordRows::RecordRows(std::vector<std::string> columns,
                       std::vector<std::vector<std::string>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

int RecordRows::RecordCount() const { return static_cast<int>(rows_.size()); }

bool RecordRows::GoTo(int record) {
  if (record < 1 || record > RecordCount()) return false;
  current_ = record;
  return true;
}

std::string RecordRows::Field(const std::string& name) const {
  if (current_ < 1) return {};
  const std::vector<std::string>& row = rows_[static_cast<std::size_t>(current_ - 1)];
  for (std::size_t column = 0; column < columns_.size() && column < row.size(); ++column) {
    if (columns_[column] == name) return row[column];
  }
  return {};
}

}  // namespace vel::shared
