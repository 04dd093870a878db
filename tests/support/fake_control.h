// The state every fake control keeps, whatever its kind: the properties of
// runtime/shared/stored_control.h, the text starting as the form's caption.
#pragma once

#include <string>

#include "runtime/runtime_services.h"
#include "runtime/shared/stored_control.h"

namespace vel {

template <class Interface>
class FakeControl : public shared::StoredControl<Interface> {
 public:
  FakeControl(const ControlDef& def, ControlRef ref)
      : shared::StoredControl<Interface>(def, ref, def.caption) {}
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
