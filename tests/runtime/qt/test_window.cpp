/*
 * Builds a window for the tests: every control's events are bound to a journal first, then the
 * form is loaded as start window, and the constructor returns only once the top-level widget is
 * visible. The remaining helpers find widgets by object name under that top-level widget and
 * express positions in client-area coordinates.
 */
#include "tests/runtime/qt/test_window.h"

#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;


ControlDef TestControl(std::string name, ControlKind kind, Rect rect, std::string caption,
                       bool visible) {
  ControlDef def;
  def.name = std::move(name);
  def.kind = kind;
  def.rect = rect;
  def.caption = std::move(caption);
  def.visible = visible;
  return def;
}

TestWindow::TestWindow(FormDef form) {
  for (ControlDef& def : form.controls) Journal(def);
  // A form without a name still needs one, because Client() looks up the widget named after the
  // window.
  if (form.name.empty()) form.name = "TestWindow";
  window_ = &rt_.LoadStartWindow(form);
  WaitUntil([this] { return TopLevel()->isVisible(); });
}

void TestWindow::Journal(ControlDef& def) {
  ControlEvents& e = def.events;
  // EventSource() is read when the event is raised, so each entry names the control that raised
  // it.
  auto note = [this](std::string what) { events_.push_back({std::move(what), rt_.EventSource()}); };
  e.click = [note] { note("click"); };
  e.keyDown = [note](int key, int modifiers) {
    note("keyDown " + std::to_string(key) + " " + std::to_string(modifiers));
  };
  e.buttonClick = [note](int index) { note("buttonClick " + std::to_string(index)); };
  e.currentChanged = [note] { note("currentChanged"); };
  e.closeRequest = [note](int index) { note("closeRequest " + std::to_string(index)); };
}

QWidget* TestWindow::TopLevel() const { return static_cast<QtWindow*>(window_)->Widget(); }

QWidget* TestWindow::Client() const {
  return TopLevel()->findChild<QWidget*>(QString::fromStdString(window_->Name() + ".client"));
}

QWidget* TestWindow::WidgetOf(const std::string& name) const {
  return TopLevel()->findChild<QWidget*>(QString::fromStdString(name));
}

Rect TestWindow::ClientRectOf(const QWidget* widget) const {
  // Only the origin is mapped into the client; width and height stay the widget's own.
  const QPoint topLeft = widget->mapTo(Client(), QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), widget->width(), widget->height()};
}

}  // namespace vel::qt::testing
