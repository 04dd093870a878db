// Raising events in the fake runtime: which control raised the event being
// handled, and fresh identifiers for windows and controls.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "runtime/runtime_services.h"
#include "runtime/shared/event_source.h"

namespace vel {

class FakeEvents {
 public:
  // Runs a handler with `source` as the event source; the previous source
  // comes back afterwards, so events raised inside handlers nest. An empty
  // handler does nothing. The handler is copied first, so it may destroy the
  // control that raised it.
  template <class... Args>
  void Raise(ControlRef source, const std::function<void(Args...)>& handler,
             std::type_identity_t<Args>... args) {
    if (!handler) return;
    std::function<void(Args...)> call = handler;
    source_.Run(source, [&] { call(std::forward<Args>(args)...); });
  }

  ControlRef Source() const { return source_.Current(); }

  int NewWindowId() { return ++lastWindowId_; }
  int NewControlId() { return ++lastControlId_; }

 private:
  shared::EventSource source_;
  int lastWindowId_ = 0;
  int lastControlId_ = 0;
};

}  // namespace vel
