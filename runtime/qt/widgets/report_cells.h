// The texts of a report list's cells, row after row, a cell per column.
//
// Every text lies in one block, so that a hundred thousand rows cost no
// allocation per cell. A cell's new text takes the place of the old one when
// it fits there and goes to the end of the block when it does not; the block
// is packed again once more than half of it is texts no cell holds any longer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vel::qt {

class ReportCells {
 public:
  explicit ReportCells(std::size_t columns) : columns_(columns) {}

  std::size_t Rows() const { return rows_; }
  // Adds a row of empty cells after the last one.
  void AppendRow();
  // The cell's text; valid until the next change. The cell must exist.
  std::string_view Text(std::size_t row, std::size_t column) const;
  void Set(std::size_t row, std::size_t column, std::string_view text);
  // No rows left, and the memory they took given back.
  void Clear();

 private:
  struct Span {
    std::size_t begin = 0;
    std::size_t size = 0;
  };

  std::size_t Index(std::size_t row, std::size_t column) const;
  void Pack();

  std::size_t columns_;
  std::size_t rows_ = 0;
  std::vector<Span> spans_;  // row after row, one per column
  std::string text_;
  std::size_t unused_ = 0;  // bytes of text_ that no cell holds
};

}  // namespace vel::qt
