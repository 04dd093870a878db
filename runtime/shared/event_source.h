// Which control raised the event being handled. A handler may raise further
// events; each source holds while its own handler runs, and the one before
// it comes back afterwards, also when the handler leaves by an exception.
// Outside every handler there is no source (ControlRef::IsNone).
#pragma once

#include <utility>

#include "runtime/runtime_services.h"

namespace vel::shared {

class EventSource {
 public:
  ControlRef Current() const { return current_; }

  // Runs handler() with `source` as the current source.
  template <class Handler>
  void Run(ControlRef source, Handler&& handler) {
    Scope scope(*this, source);
    std::forward<Handler>(handler)();
  }

 private:
  class Scope {
   public:
    Scope(EventSource& events, ControlRef source) : events_(events), previous_(events.current_) {
      events_.current_ = source;
    }
    ~Scope() { events_.current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventSource& events_;
    ControlRef previous_;
  };

  ControlRef current_;
};

}  // namespace vel::shared
