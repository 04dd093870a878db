// The state every fake control keeps, whatever its kind: name, reference,
// rectangle, visibility and text, all as the form designed them until program
// code or a test changes them.
#pragma once

#include <string>

#include "runtime/runtime_services.h"

namespace vel {

template <class Interface, ControlKind kKindOfControl = Interface::kKind>
class FakeControl : public Interface {
 public:
  FakeControl(const ControlDef& def, ControlRef ref)
      : name_(def.name), ref_(ref), rect_(def.rect), visible_(def.visible), text_(def.caption) {}

  ControlKind Kind() const override { return kKindOfControl; }
  std::string Name() const override { return name_; }
  ControlRef Ref() const override { return ref_; }
  Rect Geometry() const override { return rect_; }
  void SetGeometry(const Rect& rect) override { rect_ = rect; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string name_;
  ControlRef ref_;
  Rect rect_;
  bool visible_;
  std::string text_;
};

// Kinds with no operations of their own.
using FakeButton = FakeControl<Button>;
using FakeLabel = FakeControl<Label>;
using FakeGroupBox = FakeControl<GroupBox>;

// An edit box remembers whether it holds the focus with all its text
// selected; a new text ends the selection.
class FakeEditBox : public FakeControl<EditBox> {
 public:
  using FakeControl::FakeControl;
  void SelectAllText() override { allSelected_ = true; }
  void SetText(const std::string& text) override {
    FakeControl::SetText(text);
    allSelected_ = false;
  }
  bool AllSelected() const { return allSelected_; }

 private:
  bool allSelected_ = false;
};

}  // namespace vel
