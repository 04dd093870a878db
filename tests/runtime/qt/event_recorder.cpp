/*
 * Records each browser event of a control definition before the handler that was bound earlier
 * runs. Wrap replaces the four callbacks in def.events with lambdas that call Note with the
 * runtime's current event source and then call the earlier handler, if one was set. Count and Has
 * then search the journal by kind and source.
 */
#include "tests/runtime/qt/event_recorder.h"

#include <algorithm>

namespace vel::qt::testing {

void EventRecorder::Wrap(const Runtime& rt, ControlDef& def) {
  ControlEvents& e = def.events;
  // rt is captured by reference, so the runtime must outlive every event the wrapped control can
  // still raise.
  e.statusText = [this, &rt, handler = e.statusText](const std::string& text) {
    Note(BrowserEvent::StatusText, rt.EventSource(), text);
    if (handler) handler(text);
  };
  e.documentComplete = [this, &rt, handler = e.documentComplete] {
    Note(BrowserEvent::DocumentComplete, rt.EventSource(), {});
    if (handler) handler();
  };
  e.titleChange = [this, &rt, handler = e.titleChange](const std::string& title) {
    Note(BrowserEvent::TitleChange, rt.EventSource(), title);
    if (handler) handler(title);
  };
  e.newWindow = [this, &rt, handler = e.newWindow] {
    Note(BrowserEvent::NewWindow, rt.EventSource(), {});
    if (handler) handler();
  };
}

void EventRecorder::Note(BrowserEvent kind, ControlRef source, std::string text) {
  events_.push_back({kind, source, std::move(text)});
}

int EventRecorder::Count(BrowserEvent kind, ControlRef source) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const auto& e) {
    return e.kind == kind && e.source == source;
  }));
}

bool EventRecorder::Has(BrowserEvent kind, ControlRef source, const std::string& text) const {
  return std::any_of(events_.begin(), events_.end(), [&](const auto& e) {
    return e.kind == kind && e.source == source && e.text == text;
  });
}

}  // namespace vel::qt::testing
