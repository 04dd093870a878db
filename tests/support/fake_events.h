// Raising events in the fake runtime: which control raised the event being
// handled, and fresh identifiers for windows and controls.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "runtime/runtime_services.h"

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
    SourceScope scope(*this, source);
    call(std::forward<Args>(args)...);
  }

  ControlRef Source() const { return source_; }

  int NewWindowId() { return ++lastWindowId_; }
  int NewControlId() { return ++lastControlId_; }

 private:
  class SourceScope {
   public:
    SourceScope(FakeEvents& events, ControlRef source)
        : events_(events), previous_(events.source_) {
      events_.source_ = source;
    }
    ~SourceScope() { events_.source_ = previous_; }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

   private:
    FakeEvents& events_;
    ControlRef previous_;
  };

  ControlRef source_;
  int lastWindowId_ = 0;
  int lastControlId_ = 0;
};

}  // namespace vel
