// A record table held in memory: records numbered from 1, each a row of
// named text fields. No record is current until GoTo picks one; a GoTo
// outside 1..RecordCount() fails and leaves the current record as it was.
// With no current record, and for a name that is not a field, Field gives "".
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime_services.h"

namespace vel::shared {

class RecordRows : public RecordTable {
 public:
  RecordRows() = default;
  // Each row holds the fields in the order of `columns`; a short row lacks
  // the last ones.
  RecordRows(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows);

  int RecordCount() const override;
  bool GoTo(int record) override;
  std::string Field(const std::string& name) const override;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
  int current_ = 0;
};

}  // namespace vel::shared
