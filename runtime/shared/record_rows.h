// A record table held in memory: records numbered from 1, each a row of
// named text fields. No record is current until GoTo picks one; a GoTo
// outside 1..RecordCount() fails and leaves the current record as it was.
// With no current record, and for a name that is not a field, Field gives "".
//
// The fields of every record lie end to end in one block of text, so that a
// table of a hundred thousand records costs no allocation per record.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime_services.h"

namespace vel::shared {

class RecordRows : public RecordTable {
 public:
  RecordRows() = default;
  // A table of these columns and no records yet.
  explicit RecordRows(std::vector<std::string> columns);
  // Each row holds the fields in the order of `columns`; a short row lacks
  // the last ones.
  RecordRows(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows);

  // Adds a record after the last one, its fields in the order of the columns;
  // missing last fields are empty, fields beyond the columns are dropped.
  void Append(std::span<const std::string_view> fields);
  // Adds the records of `other` after the last one; false, adding nothing,
  // when its columns are not these.
  bool AppendRecords(const RecordRows& other);

  int RecordCount() const override;
  bool GoTo(int record) override;
  std::string Field(const std::string& name) const override;

 private:
  std::vector<std::string> columns_;
  std::string text_;               // every record's fields, one after the other
  std::vector<std::size_t> ends_;  // where each field ends in text_, one per column per record
  int records_ = 0;
  int current_ = 0;
};

}  // namespace vel::shared
