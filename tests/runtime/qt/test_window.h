// A window of the Qt runtime built from a small form of a test, shown under
// the test's display, with a journal of the events its controls raise.
#pragma once

#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/qt/qt_runtime.h"

namespace vel::qt::testing {

struct RaisedEvent {
  std::string what;  // "click", "keyDown 13 0", "currentChanged", "closeRequest 1", ...
  ControlRef source;
  bool operator==(const RaisedEvent&) const = default;
};

inline void PrintTo(const RaisedEvent& event, std::ostream* out) {
  *out << "{" << event.what << " from " << event.source.window << ":" << event.source.control
       << "}";
}

ControlDef TestControl(std::string name, ControlKind kind, Rect rect, std::string caption = {},
                       bool visible = true);

class TestWindow {
 public:
  // Binds every event of every control of the form to the journal, loads the
  // form as start window and waits until it is shown.
  explicit TestWindow(FormDef form);

  Window& W() { return *window_; }
  QWidget* TopLevel() const;
  QWidget* Client() const;
  // The widget that draws a control of the form.
  QWidget* WidgetOf(const std::string& name) const;
  ControlRef RefOf(const std::string& name) { return W().Any(name).Ref(); }
  std::vector<RaisedEvent>& Events() { return events_; }
  Rect ClientRectOf(const QWidget* widget) const;

 private:
  void Journal(ControlDef& def);

  QtRuntime rt_{"vel"};
  std::vector<RaisedEvent> events_;
  Window* window_ = nullptr;
};

}  // namespace vel::qt::testing
