/*
 * Builds a window from its form definition and owns every control made from it. The constructor
 * makes the outer FormWidget, a client widget under an optional menu bar, the menus, and then the
 * controls. Each control is indexed by name in byName_ and by control id in byId_; both point into
 * controls_, and Clone and Destroy keep the three in step. The outer widget's resize events come
 * back into ApplySize, which lays out the client area and raises the form's resized event.
 * OpenRequestedWindow runs the requester's newWindow handler and then looks at the browsers Clone
 * made after its start, to find the one to hand back.
 */
#include "runtime/qt/qt_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "runtime/qt/widgets/qt_controls.h"
#include "runtime/qt/window_shortcuts.h"
#include "runtime/qt/widgets/qt_tcp_client.h"
#include "runtime/qt/widgets/qt_tool_controls.h"
#include "runtime/shared/control_clone.h"

namespace vel::qt {
namespace {

// Goes through QString::fromStdString, so the text is read as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The top-level widget of the window. It passes its resizes and closes on to the QtWindow that
// owns it and deletes it.
class QtWindow::FormWidget : public QWidget {
 public:
  explicit FormWidget(QtWindow& owner) : owner_(owner) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    owner_.ApplySize(event->size());
  }
  void closeEvent(QCloseEvent* event) override {
    // closed_ is set before the handler runs, so IsClosed is already true inside onClosed_.
    owner_.closed_ = true;
    QWidget::closeEvent(event);
    if (owner_.onClosed_) owner_.onClosed_();
  }

 private:
  QtWindow& owner_;
};

QtWindow::QtWindow(const FormDef& form, int id, EventSink& sink, IdSource& ids)
    : form_(form), id_(id), sink_(sink), ids_(ids) {
  widget_ = new FormWidget(*this);
  widget_->setObjectName(Q(form.name));
  widget_->setWindowTitle(Q(form.caption));
  // Closing only hides the widget. The QtWindow keeps it and deletes it in its destructor, so a
  // closed window can still be asked for its title and controls.
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  client_ = new QWidget(widget_);
  client_->setObjectName(Q(form.name + ".client"));
  BuildMenus();
  // Group boxes first: the controls inside them are placed relative to them.
  for (const ControlDef& def : form.controls) {
    // ParentFor looks parents up in byName_, which fills in this order, so a group box inside
    // another group box is placed in it only if the outer one comes earlier in form.controls.
    if (def.kind == ControlKind::GroupBox) AddControl(CreateControl(def, {id_, ids_.NextControlId()}));
  }
  for (const ControlDef& def : form.controls) {
    if (def.kind != ControlKind::GroupBox) AddControl(CreateControl(def, {id_, ids_.NextControlId()}));
  }
  // Shortcut actions are raised as window events, with control id 0.
  AddShortcuts(*widget_, form.shortcuts,
               [this](const std::function<void()>& action) { RaiseWindowEvent(action); });
  widget_->move(form.rect.left, form.rect.top);
  widget_->resize(form.rect.width, form.rect.height);
  // A hidden widget gets its resize event only when it is shown, so the layout is applied here
  // directly. lastClientSize_ starts invalid, so this call already raises the resized event,
  // before RaiseCreated can.
  ApplySize(widget_->size());
}

QtWindow::~QtWindow() {
  // The controls are released before widget_ is deleted; deleting widget_ also deletes every Qt
  // child of client_ and of the group boxes.
  controls_.clear();
  destroyed_.clear();
  delete widget_;
}

// Menus marked inMenuBar share one menu bar, made the first time one is needed. The others become
// popup menus owned by popupMenus_ under their names, for PopupMenu. A second popup with the same
// name replaces the first one.
void QtWindow::BuildMenus() {
  for (const MenuDef& menuDef : form_.menus) {
    QMenu* menu = nullptr;
    if (menuDef.inMenuBar) {
      if (menuBar_ == nullptr) menuBar_ = new QMenuBar(widget_);
      menu = menuBar_->addMenu(Q(menuDef.caption));
    } else {
      popupMenus_[menuDef.name] = std::make_unique<QMenu>(Q(menuDef.caption));
      menu = popupMenus_[menuDef.name].get();
    }
    menu->setObjectName(Q(menuDef.name));
    for (const MenuItemDef& item : menuDef.items) {
      // A caption of "-" makes a separator instead of an item.
      if (item.caption == "-") {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(Q(item.caption));
      action->setObjectName(Q(item.name));
      if (item.click) {
        // The handler is captured by copy, so it outlives the menu definition.
        QObject::connect(action, &QAction::triggered, [this, click = item.click] {
          RaiseWindowEvent(click);
        });
      }
    }
  }
}

// Returns the widget of the group box named in def.parent. A parent that is unknown, not yet
// added, or not a group box puts the control on the client area instead.
QWidget* QtWindow::ParentFor(const ControlDef& def) const {
  if (!def.parent.empty()) {
    auto it = byName_.find(def.parent);
    if (it != byName_.end()) {
      if (auto* box = dynamic_cast<WidgetControl<GroupBox>*>(it->second)) return box->Widget();
    }
  }
  return client_;
}

std::unique_ptr<Control> QtWindow::CreateControl(const ControlDef& def, ControlRef ref) {
  QWidget* parent = ParentFor(def);
  // Timer, zip and TCP client controls get no parent widget. A web browser also gets this window
  // as its host.
  switch (def.kind) {
    case ControlKind::Button: return std::make_unique<ButtonControl>(def, ref, sink_, parent);
    case ControlKind::Label: return std::make_unique<LabelControl>(def, ref, sink_, parent);
    case ControlKind::EditBox:
      if (def.multiLine) return std::make_unique<MultiLineEditControl>(def, ref, sink_, parent);
      return std::make_unique<EditBoxControl>(def, ref, sink_, parent);
    case ControlKind::GroupBox: return std::make_unique<GroupBoxControl>(def, ref, sink_, parent);
    case ControlKind::Toolbar: return std::make_unique<ToolbarControl>(def, ref, sink_, parent);
    case ControlKind::TabStrip: return std::make_unique<TabStripControl>(def, ref, sink_, parent);
    case ControlKind::StatusBar: return std::make_unique<StatusBarControl>(def, ref, sink_, parent);
    case ControlKind::ReportList:
      return std::make_unique<ReportListControl>(def, ref, sink_, parent);
    case ControlKind::WebBrowser:
      return std::make_unique<WebBrowserControl>(def, ref, sink_, *this, parent);
    case ControlKind::HtmlView: return std::make_unique<HtmlViewControl>(def, ref, sink_, parent);
    case ControlKind::ProgressBar:
      return std::make_unique<ProgressBarControl>(def, ref, sink_, parent);
    case ControlKind::Timer: return std::make_unique<TimerControl>(def, ref, sink_);
    case ControlKind::ZipComponent: return std::make_unique<ZipControl>(def, ref, sink_);
    case ControlKind::TcpClient: return std::make_unique<TcpClientControl>(def, ref, sink_);
    case ControlKind::Slider: return std::make_unique<SliderControl>(def, ref, sink_, parent);
    case ControlKind::RadioButton:
      return std::make_unique<RadioButtonControl>(def, ref, sink_, parent);
    case ControlKind::LunarCalendar:
      return std::make_unique<LunarCalendarControl>(def, ref, sink_, parent);
  }
  // Reached for any kind the switch does not list.
  return std::make_unique<InvisibleControl>(def, ref, sink_);
}

void QtWindow::AddControl(std::unique_ptr<Control> control) {
  // On duplicate names emplace keeps the first entry, so Find(name) returns the control added
  // first. byId_ is keyed by a fresh id each time.
  byName_.emplace(control->Name(), control.get());
  byId_[control->Ref().control] = control.get();
  controls_.push_back(std::move(control));
}

std::string QtWindow::Name() const { return form_.name; }
int QtWindow::Id() const { return id_; }
std::string QtWindow::Title() const { return widget_->windowTitle().toStdString(); }
void QtWindow::SetTitle(const std::string& title) { widget_->setWindowTitle(Q(title)); }
// Both sizes come from the last ApplySize, not from the live widget.
int QtWindow::ClientWidth() const { return lastClientSize_.width(); }
int QtWindow::ClientHeight() const { return lastClientSize_.height(); }
QWidget* QtWindow::Widget() const { return widget_; }
bool QtWindow::IsClosed() const { return closed_; }

void QtWindow::ApplySize(QSize size) {
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  if (menuBar_) menuBar_->setGeometry(0, 0, size.width(), menuHeight);
  // The client height is clamped at zero: an outer size of 300x20 with a 25-pixel menu bar gives a
  // 300x0 client.
  const QSize client(size.width(), std::max(0, size.height() - menuHeight));
  client_->setGeometry(0, menuHeight, client.width(), client.height());
  // Status bars are docked on every call, even when the client size has not changed.
  for (const auto& control : controls_) {
    if (auto* status = dynamic_cast<StatusBarControl*>(control.get())) {
      status->Dock(client.width(), client.height());
    }
  }
  if (client == lastClientSize_) return;
  lastClientSize_ = client;
  RaiseWindowEvent(form_.events.resized);
}

void QtWindow::Maximize() {
  maximized_ = true;
  // Falls back to the primary screen when the widget has no screen yet.
  QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    widget_->setGeometry(screen->availableGeometry());
    // The layout is applied at once, so the client size is right even while the window is hidden.
    // Show then uses maximized_ to show it maximized.
    ApplySize(screen->availableGeometry().size());
  }
  if (widget_->isVisible()) widget_->showMaximized();
}

void QtWindow::Show() {
  if (maximized_) widget_->showMaximized();
  else widget_->show();
}

void QtWindow::Close() { widget_->close(); }

void QtWindow::Resize(int width, int height) {
  // Clears maximized_, so a later Show uses this plain size.
  maximized_ = false;
  widget_->resize(width, height);
  ApplySize(widget_->size());
}

std::uint64_t QtWindow::NativeHandle() const { return widget_->winId(); }

Control* QtWindow::Find(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

Control* QtWindow::Find(ControlRef ref) {
  // Refs to controls of other windows give null.
  if (ref.window != id_) return nullptr;
  auto it = byId_.find(ref.control);
  return it == byId_.end() ? nullptr : it->second;
}

// Only web browsers are copied. The copy gets a fresh id and goes into byId_ but not into byName_,
// so it is found only by its ref and never hides its template's name. Its ref is also recorded for
// OpenRequestedWindow. A default ControlRef means that nothing was made.
ControlRef QtWindow::Clone(const std::string& templateName) {
  const auto* browser = dynamic_cast<const WebBrowserControl*>(Find(templateName));
  if (browser == nullptr) return {};  // only browsers are copied at run time
  const std::optional<ControlDef> def = shared::CloneDefinition(browser->Def(), *browser);
  if (!def) return {};
  const ControlRef ref{id_, ids_.NextControlId()};
  auto copy = CreateControl(*def, ref);
  static_cast<WebBrowserControl*>(copy.get())->LowerBelowSiblings();
  byId_[ref.control] = copy.get();
  controls_.push_back(std::move(copy));
  clonedDuringEvent_.push_back(ref);
  return ref;
}

void QtWindow::Destroy(ControlRef ref) {
  Control* control = Find(ref);
  if (control == nullptr) return;
  // The name entry is removed only if it points at this control. A clone, or a second control with
  // the same name, must not drop another control's entry.
  byId_.erase(ref.control);
  auto named = byName_.find(control->Name());
  if (named != byName_.end() && named->second == control) byName_.erase(named);
  for (auto it = controls_.begin(); it != controls_.end(); ++it) {
    if (it->get() != control) continue;
    // The control may be the source of the event being handled: it goes
    // once the event loop is back.
    control->SetVisible(false);
    destroyed_.push_back(std::move(*it));
    controls_.erase(it);
    // Each queued call clears all of destroyed_. After several Destroy calls in one handler, the
    // first queued call frees them all.
    QMetaObject::invokeMethod(widget_, [this] { destroyed_.clear(); }, Qt::QueuedConnection);
    break;
  }
}

void QtWindow::PopupMenu(const std::string& menuName) {
  auto it = popupMenus_.find(menuName);
  // exec blocks in a nested event loop until the menu closes. An unknown name does nothing.
  if (it != popupMenus_.end()) it->second->exec(QCursor::pos());
}

WebBrowserControl* QtWindow::OpenRequestedWindow(WebBrowserControl& requester) {
  if (!requester.Def().events.newWindow) return nullptr;
  // Only refs that Clone records after this clear are considered. They are searched from the
  // newest back, and refs whose control has been destroyed meanwhile are skipped.
  clonedDuringEvent_.clear();
  sink_.Raise(requester.Ref(), requester.Def().events.newWindow);
  for (auto it = clonedDuringEvent_.rbegin(); it != clonedDuringEvent_.rend(); ++it) {
    auto* browser = dynamic_cast<WebBrowserControl*>(Find(*it));
    if (browser == nullptr) continue;
    // The engine opens a requested window only on the requester's profile,
    // and the page keeps its opener's login there.
    browser->SetAccount(requester.Account());
    return browser;
  }
  return nullptr;
}

void QtWindow::ShowZoom(int percent) {
  for (const auto& control : controls_) {
    // The percentage goes to every status bar in the window.
    if (auto* bar = dynamic_cast<StatusBarControl*>(control.get())) bar->ShowZoom(percent);
  }
}

void QtWindow::RaiseCreated() { RaiseWindowEvent(form_.events.created); }

void QtWindow::RaiseWindowEvent(const std::function<void()>& handler) {
  // Empty handlers are dropped. Control id 0 stands for the window itself.
  if (handler) sink_.Raise({id_, 0}, handler);
}

}  // namespace vel::qt
