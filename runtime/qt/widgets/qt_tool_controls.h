// The controls of the small tool windows: sliders, radio buttons, multi-line
// edit boxes and the lunar month calendar.
#pragma once

#include "runtime/qt/widgets/qt_control_base.h"

class QPlainTextEdit;

namespace vel::qt {

// Raises positionChanged when the user moves it; positions set by the
// program raise nothing. A vertical slider has its minimum at the top.
class SliderControl : public WidgetControl<Slider> {
 public:
  SliderControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  int Position() const override;
  void SetPosition(int position) override;
};

// Radio buttons with the same parent widget form one group.
class RadioButtonControl : public WidgetControl<RadioButton> {
 public:
  RadioButtonControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  bool Checked() const override;
  void SetChecked(bool checked) override;

 protected:
  void ShowText() override;
};

// Black text on white in its own or the window system's default font, lines
// never wrapped. Its text separates lines with "\r\n". A box too small to
// carry scroll bars shows none (the text still scrolls with the caret);
// larger boxes show them when the text does not fit.
class MultiLineEditControl : public WidgetControl<EditBox> {
 public:
  MultiLineEditControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
  void SelectAllText() override;

 protected:
  void ShowText() override;
  void PlaceWidget() override;

 private:
  QPlainTextEdit* edit_ = nullptr;
};

class LunarCalendarControl : public WidgetControl<LunarCalendar> {
 public:
  LunarCalendarControl(const ControlDef& def, ControlRef ref, EventSink& sink, QWidget* parent);
};

}  // namespace vel::qt
