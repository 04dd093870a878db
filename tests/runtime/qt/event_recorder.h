// A journal of the browser events that the runtime raises, noted with their
// source before the program's own handler runs.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime_services.h"

namespace vel::qt::testing {

enum class BrowserEvent { StatusText, DocumentComplete, TitleChange, NewWindow };

struct RecordedEvent {
  BrowserEvent kind;
  ControlRef source;
  std::string text;  // status text or title; empty for the others
};

class EventRecorder {
 public:
  // Puts the recorder in front of every browser event bound in `def`.
  void Wrap(const Runtime& rt, ControlDef& def);

  int Count(BrowserEvent kind, ControlRef source) const;
  bool Has(BrowserEvent kind, ControlRef source, const std::string& text) const;
  const std::vector<RecordedEvent>& All() const { return events_; }

 private:
  void Note(BrowserEvent kind, ControlRef source, std::string text);

  std::vector<RecordedEvent> events_;
};

}  // namespace vel::qt::testing
