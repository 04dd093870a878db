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
using FakeEditBox = FakeControl<EditBox>;
using FakeGroupBox = FakeControl<GroupBox>;

}  // namespace vel
