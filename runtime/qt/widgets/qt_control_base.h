// What every control drawn by the runtime has in common: its definition, its
// identifier, the form rectangle it was given and the flag it was made
// visible with. Visibility reads back what the program set, whatever the
// state of the window around it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "runtime/runtime_services.h"

namespace vel::qt {

// Raises a control's events with the control as their source.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Raise(ControlRef source, const std::function<void()>& handler) = 0;
};

template <class Interface>
class WidgetControl : public Interface {
 public:
  WidgetControl(const ControlDef& def, ControlRef ref, EventSink& sink)
      : def_(def), ref_(ref), sink_(sink), rect_(def.rect), visible_(def.visible) {}
  ~WidgetControl() override {
    if (widget_) widget_->deleteLater();
  }

  ControlKind Kind() const override { return def_.kind; }
  std::string Name() const override { return def_.name; }
  ControlRef Ref() const override { return ref_; }
  Rect Geometry() const override { return rect_; }
  void SetGeometry(const Rect& rect) override {
    rect_ = rect;
    PlaceWidget();
  }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override {
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
  }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    ShowText();
  }

  const ControlDef& Def() const { return def_; }
  QWidget* Widget() const { return widget_; }
  void LowerBelowSiblings() {
    if (widget_) widget_->lower();
  }

 protected:
  // Subclasses create their widget in their constructor and call Attach.
  void Attach(QWidget* widget) {
    widget_ = widget;
    widget_->setObjectName(QString::fromStdString(def_.name));
    // Controls without a caption of their own are found by their form name.
    if (!HasOwnCaption(def_.kind)) widget_->setAccessibleName(QString::fromStdString(def_.name));
    PlaceWidget();
    widget_->setVisible(visible_);
  }
  static bool HasOwnCaption(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Label;
  }
  virtual void PlaceWidget() {
    if (widget_) widget_->setGeometry(rect_.left, rect_.top, rect_.width, rect_.height);
  }
  virtual void ShowText() {}
  void RaiseEvent(const std::function<void()>& handler) {
    if (handler) sink_.Raise(ref_, handler);
  }
  const ControlEvents& Events() const { return def_.events; }
  void SetRectQuietly(const Rect& rect) { rect_ = rect; }

  std::string text_;

 private:
  ControlDef def_;
  ControlRef ref_;
  EventSink& sink_;
  Rect rect_;
  bool visible_;
  QPointer<QWidget> widget_;
};

}  // namespace vel::qt
