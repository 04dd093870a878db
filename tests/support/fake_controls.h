// Fake controls of the kinds that keep a little state of their own: toolbar,
// status bar, report list, HTML view, progress bar and timer. The tab strip
// and the web browser have their own files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"
#include "tests/support/fake_control.h"

namespace vel {

class FakeToolbar : public FakeControl<Toolbar> {
 public:
  FakeToolbar(const ControlDef& def, ControlRef ref);
  int ButtonCount() const override;
  // An index without a button gives an empty button.
  ToolButtonDef Button(int index) const override;

 private:
  std::vector<ToolButtonDef> buttons_;
};

class FakeStatusBar : public FakeControl<StatusBar> {
 public:
  using FakeControl::FakeControl;
  std::string PartText(int part) const override;
  void SetPartText(int part, const std::string& text) override;

 private:
  std::map<int, std::string> parts_;
};

class FakeReportList : public FakeControl<ReportList> {
 public:
  FakeReportList(const ControlDef& def, ControlRef ref);
  void Clear() override;
  int RowCount() const override;
  int AppendRow() override;
  // Cells outside the rows read as empty; writes to them are ignored.
  std::string Cell(int row, int column) const override;
  void SetCell(int row, int column, const std::string& text) override;
  int SelectedRow() const override;

  // The user selects a row (-1: none); an index without a row selects none.
  void SelectRow(int row);
  const std::vector<ColumnDef>& Columns() const { return columns_; }

 private:
  bool HasRow(int row) const;

  std::vector<ColumnDef> columns_;
  std::vector<std::vector<std::string>> rows_;
  int selected_ = -1;
};

class FakeHtmlView : public FakeControl<HtmlView> {
 public:
  using FakeControl::FakeControl;
  void SetAddress(const std::string& address) override { addresses_.push_back(address); }
  // Every address written, in order.
  const std::vector<std::string>& Addresses() const { return addresses_; }

 private:
  std::vector<std::string> addresses_;
};

class FakeProgressBar : public FakeControl<ProgressBar> {
 public:
  using FakeControl::FakeControl;
  int Position() const override { return position_; }
  void SetPosition(int position) override { position_ = position; }

 private:
  int position_ = 0;
};

class FakeTimer : public FakeControl<Timer> {
 public:
  FakeTimer(const ControlDef& def, ControlRef ref)
      : FakeControl(def, ref), interval_(def.interval) {}
  int Interval() const override { return interval_; }
  void SetInterval(int milliseconds) override { interval_ = milliseconds; }

 private:
  int interval_;
};

}  // namespace vel
