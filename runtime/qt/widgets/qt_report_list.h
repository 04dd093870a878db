// The report-style list: rows of text cells under column headers.
//
// Program code appends rows one by one; the rows reach the view in bulk on
// the next turns of the event loop, a chunk per turn, so that a list of a
// hundred thousand rows fills without holding the window up: it scrolls and
// takes clicks between the chunks. Each chunk is up to sixteen times as large
// as the rows shown before it: the view lays out all of its rows and paints
// after each chunk, so that fewer, larger chunks cost it less.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <string>
#include <vector>

#include "runtime/qt/widgets/qt_control_base.h"
#include "runtime/qt/widgets/report_cells.h"

namespace vel::qt {

class ReportRowsModel : public QAbstractTableModel {
 public:
  explicit ReportRowsModel(std::vector<ColumnDef> columns);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Rows the view takes in the first turn of the event loop.
  static constexpr int kFirstRows = 8192;
  // How many times the rows shown the next chunk may hold.
  static constexpr int kChunkGrowth = 16;

  // Every row, those not yet shown included.
  int AllRows() const { return static_cast<int>(cells_.Rows()); }
  int Append();
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& text);
  void Clear();
  // Shows the next chunk of the rows appended since; queues the next flush
  // while rows remain hidden.
  void Flush();

 private:
  bool Holds(int row, int column) const;
  void QueueFlush();

  std::vector<ColumnDef> columns_;
  ReportCells cells_;
  int shown_ = 0;
  bool flushQueued_ = false;
};

class ReportListControl : public WidgetControl<ReportList> {
 public:
  ReportListControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  void Clear() override;
  int RowCount() const override;
  int AppendRow() override;
  std::string Cell(int row, int column) const override;
  void SetCell(int row, int column, const std::string& text) override;
  int SelectedRow() const override;

 private:
  void InstallRightClick();

  ReportRowsModel* model_ = nullptr;
  QTreeView* view_ = nullptr;
};

}  // namespace vel::qt
