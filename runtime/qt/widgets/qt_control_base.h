// What every control drawn by the runtime has in common: the properties of
// runtime/shared/stored_control.h, shown on its widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "runtime/runtime_services.h"
#include "runtime/shared/stored_control.h"

namespace vel::qt {

// Raises a control's events with the control as their source.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Raise(ControlRef source, const std::function<void()>& handler) = 0;
};

template <class Interface>
class WidgetControl : public shared::StoredControl<Interface> {
 public:
  WidgetControl(const ControlDef& def, ControlRef ref, EventSink& sink)
      : shared::StoredControl<Interface>(def, ref), sink_(sink) {}
  ~WidgetControl() override {
    if (widget_) widget_->deleteLater();
  }

  QWidget* Widget() const { return widget_; }
  void LowerBelowSiblings() {
    if (widget_) widget_->lower();
  }

 protected:
  // Subclasses create their widget in their constructor and call Attach.
  void Attach(QWidget* widget) {
    widget_ = widget;
    const ControlDef& def = this->Def();
    widget_->setObjectName(QString::fromStdString(def.name));
    // Controls without a caption of their own are found by their form name.
    if (!HasOwnCaption(def.kind)) widget_->setAccessibleName(QString::fromStdString(def.name));
    PlaceWidget();
    widget_->setVisible(this->Visible());
  }
  static bool HasOwnCaption(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Label;
  }
  virtual void PlaceWidget() {
    const Rect rect = this->Geometry();
    if (widget_) widget_->setGeometry(rect.left, rect.top, rect.width, rect.height);
  }
  virtual void ShowText() {}
  void RaiseEvent(const std::function<void()>& handler) {
    if (handler) sink_.Raise(this->Ref(), handler);
  }
  const ControlEvents& Events() const { return this->Def().events; }

 private:
  void GeometryChanged() override { PlaceWidget(); }
  void VisibilityChanged() override {
    if (widget_) widget_->setVisible(this->Visible());
  }
  void TextChanged() override { ShowText(); }

  EventSink& sink_;
  QPointer<QWidget> widget_;
};

}  // namespace vel::qt
