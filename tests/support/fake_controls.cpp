/*
 * Keeps the state of the fake toolbar, status bar and report list in plain containers. Reads of
 * missing entries give empty values instead of failing.
 */
#include "tests/support/fake_controls.h"

namespace vel {

// Copies the definition's tool buttons once, at construction.
FakeToolbar::FakeToolbar(const ControlDef& def, ControlRef ref)
    : FakeControl(def, ref), buttons_(def.toolButtons) {}

int FakeToolbar::ButtonCount() const { return static_cast<int>(buttons_.size()); }

ToolButtonDef FakeToolbar::Button(int index) const {
  if (index < 0 || index >= ButtonCount()) return {};
  return buttons_[index];
}

std::string FakeStatusBar::PartText(int part) const {
  auto found = parts_.find(part);
  // A part never written reads as empty text.
  return found == parts_.end() ? std::string() : found->second;
}

void FakeStatusBar::SetPartText(int part, const std::string& text) { parts_[part] = text; }

FakeReportList::FakeReportList(const ControlDef& def, ControlRef ref)
    : FakeControl(def, ref), columns_(def.columns) {}

void FakeReportList::Clear() {
  rows_.clear();
  // Clearing the rows also drops the selection, so no selected index points past the rows.
  selected_ = -1;
}

int FakeReportList::RowCount() const { return static_cast<int>(rows_.size()); }

int FakeReportList::AppendRow() {
  rows_.emplace_back();
  return RowCount() - 1;
}

std::string FakeReportList::Cell(int row, int column) const {
  if (!HasRow(row) || column < 0) return {};
  const std::vector<std::string>& cells = rows_[row];
  return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

void FakeReportList::SetCell(int row, int column, const std::string& text) {
  if (!HasRow(row) || column < 0) return;
  std::vector<std::string>& cells = rows_[row];
  // Grows the row to fit: writing column 3 of an empty row gives four cells, the first three
  // empty.
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  cells[column] = text;
}

int FakeReportList::SelectedRow() const { return selected_; }

void FakeReportList::SelectRow(int row) { selected_ = HasRow(row) ? row : -1; }

bool FakeReportList::HasRow(int row) const { return row >= 0 && row < RowCount(); }

}  // namespace vel
