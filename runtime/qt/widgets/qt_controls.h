// The controls that the runtime draws for a form, apart from the web browser.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "runtime/qt/widgets/qt_control_base.h"
#include "runtime/qt/widgets/qt_report_list.h"

namespace vel::qt {

class ButtonControl : public WidgetControl<Button> {
 public:
  ButtonControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);

 protected:
  void ShowText() override;
};

class LabelControl : public WidgetControl<Label> {
 public:
  LabelControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);

 protected:
  void ShowText() override;
};

class EditBoxControl : public WidgetControl<EditBox> {
 public:
  EditBoxControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  void SelectAllText() override;

 protected:
  void ShowText() override;

 private:
  bool settingText_ = false;
};

class GroupBoxControl : public WidgetControl<GroupBox> {
 public:
  GroupBoxControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);

 protected:
  void ShowText() override;
};

class ToolbarControl : public WidgetControl<Toolbar> {
 public:
  ToolbarControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  int ButtonCount() const override;
  ToolButtonDef Button(int index) const override;
};

// The strip may be designed partly outside the window; its first tab then
// starts at the window's visible edge, so no tab is ever cut off.
class TabStripControl : public WidgetControl<TabStrip> {
 public:
  TabStripControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  int Count() const override;
  std::string Caption(int index) const override;
  void SetCaption(int index, const std::string& caption) override;
  std::string Hint(int index) const override;
  void SetHint(int index, const std::string& hint) override;
  int Append(const std::string& caption) override;
  void Remove(int index) override;
  int Current() const override;
  void SetCurrent(int index) override;
  void SetMarks(int index, const TabMarks& marks) override;
  TabMarks Marks(int index) const override;

 protected:
  void PlaceWidget() override;

 private:
  QTabBar* bar_ = nullptr;
};

// Docked to the bottom of its window, the whole width, like a system status bar.
class StatusBarControl : public WidgetControl<StatusBar> {
 public:
  StatusBarControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  std::string PartText(int part) const override;
  void SetPartText(int part, const std::string& text) override;
  void Dock(int clientWidth, int clientHeight);
  // The shown page's zoom, at the right end while it is not 100%.
  void ShowZoom(int percent);

 private:
  QLabel* part0_ = nullptr;
  QLabel* zoom_ = nullptr;
  std::string partText_;
};

// Hands every address written into it to the system; shows nothing.
class HtmlViewControl : public WidgetControl<HtmlView> {
 public:
  HtmlViewControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  void SetAddress(const std::string& address) override;
};

class ProgressBarControl : public WidgetControl<ProgressBar> {
 public:
  ProgressBarControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  int Position() const override;
  void SetPosition(int position) override;
};

class TimerControl : public WidgetControl<Timer> {
 public:
  TimerControl(const ControlDef& def, ControlRef ref, EventSink& sink);
  int Interval() const override;
  void SetInterval(int milliseconds) override;

 private:
  std::unique_ptr<QTimer> timer_;
};

// Controls that exist in the form but draw nothing.
class InvisibleControl : public WidgetControl<Control> {
 public:
  InvisibleControl(const ControlDef& def, ControlRef ref, EventSink& sink)
      : WidgetControl<Control>(def, ref, sink) {}
};

class ZipControl : public WidgetControl<ZipComponent> {
 public:
  ZipControl(const ControlDef& def, ControlRef ref, EventSink& sink)
      : WidgetControl<ZipComponent>(def, ref, sink) {}
  bool Extract(const std::string& archive, const std::string& targetDirectory) override;
};

}  // namespace vel::qt
