/*
 * Shows a table of text cells in a flat, read-only QTreeView whose model keeps every cell in a
 * ReportCells block but tells the view about only the first shown_ rows. Append stores a row at
 * once and queues Flush, which reveals hidden rows a chunk per event-loop turn and requeues itself
 * until none remain. Cell and SetCell reach every row, shown or not. ReportListControl builds the
 * view, hands its calls to the model and raises rightClick through an event filter on the
 * viewport.
 */
#include "runtime/qt/widgets/qt_report_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace vel::qt {
namespace {

// Raises the list's right click when the right button is released over it,
// whether a row is under the mouse or not.
class RightButtonRelease : public QObject {
 public:
  RightButtonRelease(QObject* parent, std::function<void()> onRelease)
      : QObject(parent), onRelease_(std::move(onRelease)) {}

 protected:
  // Consumes every right-button release so the view does no more with it, and lets all other
  // events through unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      onRelease_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onRelease_;
};

}  // namespace

ReportRowsModel::ReportRowsModel(std::vector<ColumnDef> columns)
    : columns_(std::move(columns)), cells_(columns_.size()) {}

int ReportRowsModel::rowCount(const QModelIndex& parent) const {
  // Reports only the rows flushed so far, so the view never asks for a row it was not told about
  // through beginInsertRows.
  return parent.isValid() ? 0 : shown_;
}

int ReportRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReportRowsModel::data(const QModelIndex& index, int role) const {
  // Rows at or past shown_ are treated as absent here, although Cell still reads them.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) return {};
  // The Holds check also rejects a column past the column count.
  if (!Holds(index.row(), index.column())) return {};
  const std::string_view text = cells_.Text(static_cast<std::size_t>(index.row()),
                                            static_cast<std::size_t>(index.column()));
  // Cells are stored as UTF-8 bytes and decoded with their exact length, so they need no
  // terminator.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= static_cast<int>(columns_.size())) {
    return {};
  }
  return QString::fromStdString(columns_[section].caption);
}

int ReportRowsModel::Append() {
  cells_.AppendRow();
  QueueFlush();
  // The new row's index counts hidden rows too, so it is valid at once for SetCell even though the
  // view does not show it yet.
  return AllRows() - 1;
}

std::string ReportRowsModel::Cell(int row, int column) const {
  if (!Holds(row, column)) return {};
  return std::string(cells_.Text(static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
}

void ReportRowsModel::SetCell(int row, int column, const std::string& text) {
  if (!Holds(row, column)) return;
  cells_.Set(static_cast<std::size_t>(row), static_cast<std::size_t>(column), text);
  // A hidden row needs no signal: the view reads its text when Flush inserts it.
  if (row < shown_) emit dataChanged(index(row, column), index(row, column));
}

void ReportRowsModel::Clear() {
  // The reset drops every row the view knows. A flush still queued then finds nothing to show and
  // returns.
  beginResetModel();
  cells_.Clear();
  shown_ = 0;
  endResetModel();
}

void ReportRowsModel::Flush() {
  flushQueued_ = false;
  if (shown_ >= AllRows()) return;
  // The chunk is the larger of kFirstRows and sixteen times the rows already shown, computed in
  // long long so the product cannot overflow int. With 100000 appended rows, the first flush shows
  // 8192 and the second shows min(91808, 131072) = 91808.
  const long long larger = std::max<long long>(kFirstRows, 1LL * kChunkGrowth * shown_);
  const int chunk = static_cast<int>(std::min<long long>(AllRows() - shown_, larger));
  // Rows are inserted at the end, from shown_ to shown_ + chunk - 1.
  beginInsertRows(QModelIndex(), shown_, shown_ + chunk - 1);
  shown_ += chunk;
  endInsertRows();
  if (shown_ < AllRows()) QueueFlush();
}

bool ReportRowsModel::Holds(int row, int column) const {
  // Checks against all rows, hidden ones included.
  return row >= 0 && row < AllRows() && column >= 0 && column < static_cast<int>(columns_.size());
}

void ReportRowsModel::QueueFlush() {
  // Only one flush is pending at a time, however many rows are appended before it runs.
  if (flushQueued_) return;
  flushQueued_ = true;
  // The queued call runs on a later turn of the event loop, after the code that appended the rows
  // has returned.
  QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
}

ReportListControl::ReportListControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                     QWidget* parent)
    : WidgetControl<ReportList>(def, ref, sink) {
  view_ = new QTreeView(parent);
  // The model is parented to the view, so it is deleted with the view.
  model_ = new ReportRowsModel(def.columns);
  model_->setParent(view_);
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  // Every row is one line of text, so the view may take one row's height for all of them and skip
  // measuring each row.
  view_->setUniformRowHeights(true);
  view_->setItemsExpandable(false);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without stretching, the last column keeps the width from its definition instead of filling the
  // view.
  view_->header()->setStretchLastSection(false);
  for (int i = 0; i < static_cast<int>(def.columns.size()); ++i) {
    view_->header()->resizeSection(i, def.columns[i].width);
  }
  InstallRightClick();
  Attach(view_);
}

void ReportListControl::InstallRightClick() {
  view_->viewport()->installEventFilter(
      new RightButtonRelease(view_, [this] { RaiseEvent(Events().rightClick); }));
}

void ReportListControl::Clear() { model_->Clear(); }

int ReportListControl::RowCount() const { return model_->AllRows(); }

int ReportListControl::AppendRow() { return model_->Append(); }

std::string ReportListControl::Cell(int row, int column) const { return model_->Cell(row, column); }

void ReportListControl::SetCell(int row, int column, const std::string& text) {
  model_->SetCell(row, column, text);
}

int ReportListControl::SelectedRow() const {
  const QModelIndexList selected = view_->selectionModel()->selectedRows();
  // Single selection with whole rows means at most one row is selected. The result is -1 when none
  // is.
  return selected.isEmpty() ? -1 : selected.front().row();
}

}  // namespace vel::qt
