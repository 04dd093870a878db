/*
 * Builds the definition of a run-time copy from a web browser's design and its live state.
 */
#include "runtime/shared/control_clone.h"

namespace vel::shared {

std::optional<ControlDef> CloneDefinition(const ControlDef& design, const Control& live) {
  if (design.kind != ControlKind::WebBrowser || live.Kind() != ControlKind::WebBrowser) {
    return std::nullopt;
  }
  // All other fields, event bindings included, come from the design.
  ControlDef copy = design;
  copy.rect = live.Geometry();
  copy.visible = live.Visible();
  return copy;
}

}  // namespace vel::shared
