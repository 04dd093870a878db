// Copies of a form's controls made at run time. A copy has the kind,
// settings and event bindings of the control's definition, and the
// rectangle and visibility the control has now; the window gives it a fresh
// identifier, keeps the name, and stacks it below its siblings. Only web
// browsers are copied.
#pragma once

#include <optional>

#include "runtime/runtime_services.h"

namespace vel::shared {

// The definition of a copy of `live`, whose form definition is `design`;
// nothing for a kind that is not copied.
std::optional<ControlDef> CloneDefinition(const ControlDef& design, const Control& live);

}  // namespace vel::shared
