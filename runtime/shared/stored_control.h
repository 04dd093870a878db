// The properties every control keeps, whatever draws it: the definition it
// was made from, its reference, rectangle, visibility and text. Rectangle and
// visibility start as the form designed them and read back what the program
// set last, whatever the state of the window around the control. A toolkit
// shows each change in the hooks below.
#pragma once

#include <string>
#include <utility>

#include "runtime/runtime_services.h"

namespace vel::shared {

template <class Interface>
class StoredControl : public Interface {
 public:
  StoredControl(const ControlDef& def, ControlRef ref, std::string text = {})
      : text_(std::move(text)), def_(def), ref_(ref), rect_(def.rect), visible_(def.visible) {}

  ControlKind Kind() const override { return def_.kind; }
  std::string Name() const override { return def_.name; }
  ControlRef Ref() const override { return ref_; }
  Rect Geometry() const override { return rect_; }
  void SetGeometry(const Rect& rect) override {
    rect_ = rect;
    GeometryChanged();
  }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override {
    visible_ = visible;
    VisibilityChanged();
  }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    TextChanged();
  }

  const ControlDef& Def() const { return def_; }

 protected:
  // Called after the property changed.
  virtual void GeometryChanged() {}
  virtual void VisibilityChanged() {}
  virtual void TextChanged() {}

  // The text; a toolkit control that the user types into keeps it current.
  std::string text_;

 private:
  ControlDef def_;
  ControlRef ref_;
  Rect rect_;
  bool visible_;
};

}  // namespace vel::shared
