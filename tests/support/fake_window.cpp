/*
 * Builds one Entry, a definition plus its fake control, per form control and keeps them in
 * creation order, so a name lookup finds the form's own control before any clone. Test actions
 * resolve a control through Require (it exists), RequireReachable (it and its parent are visible)
 * and RequireKind, then raise the bound event through the shared FakeEvents with that control's
 * reference; window events use control id 0. Destroy moves entries into a separate list instead of
 * freeing them.
 */
#include "tests/support/fake_window.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/shared/control_clone.h"
#include "tests/support/fake_control_factory.h"

namespace vel {

FakeWindow::FakeWindow(const FormDef& form, int id, FakeEvents& events, Size maximizedSize)
    : form_(form),
      id_(id),
      events_(events),
      maximizedSize_(maximizedSize),
      title_(form.caption),
      client_{form.rect.width, form.rect.height} {
  // Each control draws a fresh id from the shared events, so references stay unique across windows
  // using the same FakeEvents.
  for (const ControlDef& def : form.controls) AddControl(def);
}

void FakeWindow::Maximize() {
  maximized_ = true;
  // maximized_ is set first, so a window already at the maximized size still reports maximized but
  // raises no resized.
  if (client_ == maximizedSize_) return;
  client_ = maximizedSize_;
  events_.Raise(WindowRef(), form_.events.resized);
}

Control* FakeWindow::Find(const std::string& name) {
  Entry* entry = EntryNamed(name);
  return entry == nullptr ? nullptr : entry->control.get();
}

Control* FakeWindow::Find(ControlRef ref) {
  Entry* entry = EntryOf(ref);
  return entry == nullptr ? nullptr : entry->control.get();
}

// The clone keeps the template's name, and since EntryNamed returns the first match, Find(name)
// still gives the original. The new entry is appended last, which is why its reference is read
// from entries_.back().
ControlRef FakeWindow::Clone(const std::string& templateName) {
  Entry* original = EntryNamed(templateName);
  if (original == nullptr) return {};
  std::optional<ControlDef> def = shared::CloneDefinition(original->def, *original->control);
  if (!def) return {};
  AddControl(std::move(*def));
  return entries_.back().control->Ref();
}

// Moving the entry keeps its control alive in destroyed_ while Find, RefsNamed and every event
// method stop seeing it.
void FakeWindow::Destroy(ControlRef ref) {
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& entry) { return entry.control->Ref() == ref; });
  if (found == entries_.end()) return;
  destroyed_.push_back(std::move(*found));
  entries_.erase(found);
}

std::vector<ControlRef> FakeWindow::RefsNamed(const std::string& name) const {
  std::vector<ControlRef> refs;
  for (const Entry& entry : entries_) {
    if (entry.def.name == name) refs.push_back(entry.control->Ref());
  }
  return refs;
}

std::vector<ControlRef> FakeWindow::BrowserRefs() const {
  std::vector<ControlRef> refs;
  for (const Entry& entry : entries_) {
    if (entry.def.kind == ControlKind::WebBrowser) refs.push_back(entry.control->Ref());
  }
  return refs;
}

void FakeWindow::RaiseCreated() { events_.Raise(WindowRef(), form_.events.created); }

void FakeWindow::Resize(Size size) {
  client_ = size;
  events_.Raise(WindowRef(), form_.events.resized);
}

void FakeWindow::Click(const std::string& name) {
  Entry& entry = RequireReachable(name);
  events_.Raise(entry.control->Ref(), entry.def.events.click);
}

void FakeWindow::KeyDown(const std::string& editBoxName, int key, int modifiers) {
  Entry& entry = RequireKind(RequireReachable(editBoxName), ControlKind::EditBox);
  events_.Raise(entry.control->Ref(), entry.def.events.keyDown, key, modifiers);
}

// The first shortcut in form order whose key and modifiers both match exactly wins.
bool FakeWindow::PressShortcut(int key, int modifiers) {
  for (const ShortcutDef& shortcut : form_.shortcuts) {
    if (shortcut.key != key || shortcut.modifiers != modifiers) continue;
    events_.Raise(WindowRef(), shortcut.action);
    return true;
  }
  return false;
}

void FakeWindow::MoveSlider(const std::string& sliderName, int position) {
  Entry& entry = RequireKind(RequireReachable(sliderName), ControlKind::Slider);
  auto& slider = static_cast<Slider&>(*entry.control);
  // The upper bound is at least the minimum because std::clamp needs lo <= hi; a definition with
  // minimum 10 and maximum 0 pins every move to 10.
  const int moved =
      std::clamp(position, entry.def.minimum, std::max(entry.def.minimum, entry.def.maximum));
  if (moved == slider.Position()) return;
  slider.SetPosition(moved);
  events_.Raise(entry.control->Ref(), entry.def.events.positionChanged);
}

// The group is every radio button sharing the picked one's parent name, hidden ones included;
// click is raised even when the button was already checked.
void FakeWindow::PickRadioButton(const std::string& radioName) {
  Entry& picked = RequireKind(RequireReachable(radioName), ControlKind::RadioButton);
  for (Entry& entry : entries_) {
    if (entry.def.kind != ControlKind::RadioButton || entry.def.parent != picked.def.parent) continue;
    static_cast<RadioButton&>(*entry.control).SetChecked(&entry == &picked);
  }
  events_.Raise(picked.control->Ref(), picked.def.events.click);
}

void FakeWindow::ClickToolButton(const std::string& toolbarName, int index) {
  Entry& entry = RequireKind(RequireReachable(toolbarName), ControlKind::Toolbar);
  events_.Raise(entry.control->Ref(), entry.def.events.buttonClick, index);
}

void FakeWindow::RaiseTabChanged(const std::string& tabStripName) {
  // Only Require, with no visibility check, since this stands for the program's own change rather
  // than a user gesture.
  Entry& entry = RequireKind(Require(tabStripName), ControlKind::TabStrip);
  events_.Raise(entry.control->Ref(), entry.def.events.currentChanged);
}

void FakeWindow::RequestTabClose(const std::string& tabStripName, int index) {
  Entry& entry = RequireKind(RequireReachable(tabStripName), ControlKind::TabStrip);
  events_.Raise(entry.control->Ref(), entry.def.events.closeRequest, index);
}

void FakeWindow::RaiseStatusText(ControlRef browser, const std::string& text) {
  // Browser events come from the page, not the user, so the browser may be hidden; lookup is by
  // reference, which also finds clones.
  Entry& entry = RequireKind(Require(browser), ControlKind::WebBrowser);
  events_.Raise(browser, entry.def.events.statusText, text);
}

void FakeWindow::RaiseDocumentComplete(ControlRef browser) {
  Entry& entry = RequireKind(Require(browser), ControlKind::WebBrowser);
  events_.Raise(browser, entry.def.events.documentComplete);
}

void FakeWindow::RaiseSoundChanged(ControlRef browser) {
  Entry& entry = RequireKind(Require(browser), ControlKind::WebBrowser);
  events_.Raise(browser, entry.def.events.soundChanged);
}

void FakeWindow::RaiseTitleChange(ControlRef browser, const std::string& title) {
  Entry& entry = RequireKind(Require(browser), ControlKind::WebBrowser);
  events_.Raise(browser, entry.def.events.titleChange, title);
}

void FakeWindow::RaiseNewWindow(ControlRef browser) {
  Entry& entry = RequireKind(Require(browser), ControlKind::WebBrowser);
  events_.Raise(browser, entry.def.events.newWindow);
}

void FakeWindow::Tick(const std::string& timerName) {
  Entry& entry = RequireKind(Require(timerName), ControlKind::Timer);
  // An interval of zero or below counts as stopped.
  if (static_cast<Timer&>(*entry.control).Interval() <= 0) {
    throw std::logic_error("timer " + timerName + " is stopped");
  }
  events_.Raise(entry.control->Ref(), entry.def.events.tick);
}

void FakeWindow::ClickMenuItem(const std::string& itemName) {
  for (const MenuDef& menu : form_.menus) {
    for (const MenuItemDef& item : menu.items) {
      // Menus are searched in form order and the first item of that name is raised, with the
      // window as source.
      if (item.name == itemName) return events_.Raise(WindowRef(), item.click);
    }
  }
  throw std::logic_error("window " + Name() + " has no menu item " + itemName);
}

void FakeWindow::RightClick(const std::string& listName) {
  Entry& entry = RequireKind(RequireReachable(listName), ControlKind::ReportList);
  events_.Raise(entry.control->Ref(), entry.def.events.rightClick);
}

void FakeWindow::ArriveData(const std::string& clientName, const std::string& bytes) {
  Entry& entry = RequireKind(Require(clientName), ControlKind::TcpClient);
  events_.Raise(entry.control->Ref(), entry.def.events.dataArrival, bytes);
}

void FakeWindow::ClosePeer(const std::string& clientName) {
  Entry& entry = RequireKind(Require(clientName), ControlKind::TcpClient);
  events_.Raise(entry.control->Ref(), entry.def.events.connectionClosed);
}

FakeWindow::Entry* FakeWindow::EntryNamed(const std::string& name) {
  for (Entry& entry : entries_) {
    if (entry.def.name == name) return &entry;
  }
  return nullptr;
}

FakeWindow::Entry* FakeWindow::EntryOf(ControlRef ref) {
  // References of other windows are rejected before scanning, so an equal control id from another
  // window never matches.
  if (ref.window != id_) return nullptr;
  for (Entry& entry : entries_) {
    if (entry.control->Ref() == ref) return &entry;
  }
  return nullptr;
}

FakeWindow::Entry& FakeWindow::Require(const std::string& name) {
  Entry* entry = EntryNamed(name);
  if (entry == nullptr) throw std::logic_error("window " + Name() + " has no control " + name);
  return *entry;
}

FakeWindow::Entry& FakeWindow::Require(ControlRef ref) {
  Entry* entry = EntryOf(ref);
  if (entry == nullptr) {
    throw std::logic_error("window " + Name() + " has no control with reference " +
                           std::to_string(ref.window) + "/" + std::to_string(ref.control));
  }
  return *entry;
}

FakeWindow::Entry& FakeWindow::RequireReachable(const std::string& name) {
  Entry& entry = Require(name);
  bool visible = entry.control->Visible();
  // Only the direct parent is checked; a parent name that matches no control makes Require throw.
  if (visible && !entry.def.parent.empty()) visible = Require(entry.def.parent).control->Visible();
  if (!visible) throw std::logic_error("control " + name + " is hidden; no user can reach it");
  return entry;
}

FakeWindow::Entry& FakeWindow::RequireKind(Entry& entry, ControlKind kind) {
  // The check uses the fake's own Kind(), not the definition's kind.
  if (entry.control->Kind() != kind) {
    throw std::logic_error("control " + entry.def.name + " is not of the kind that raises this");
  }
  return entry;
}

void FakeWindow::AddControl(ControlDef def) {
  ControlRef ref{id_, events_.NewControlId()};
  // The factory reads def before it is moved into the entry.
  std::unique_ptr<Control> control = MakeFakeControl(def, ref, events_);
  entries_.push_back({std::move(def), std::move(control)});
}

}  // namespace vel
