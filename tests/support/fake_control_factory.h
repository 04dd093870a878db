// Builds the fake control of a control definition's kind.
#pragma once

#include <memory>

#include "runtime/runtime_services.h"
#include "tests/support/fake_events.h"

namespace vel {

std::unique_ptr<Control> MakeFakeControl(const ControlDef& def, ControlRef ref,
                                         FakeEvents& events);

}  // namespace vel
