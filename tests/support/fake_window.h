// A fake window built from a form definition: controls keep their properties
// in memory, and tests act as the user or the system through the methods that
// raise the form's events.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"
#include "tests/support/fake_events.h"

namespace vel {

class FakeWindow : public Window {
 public:
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  // The client area starts as the form's width and height; Maximize() gives
  // it `maximizedSize`.
  FakeWindow(const FormDef& form, int id, FakeEvents& events, Size maximizedSize);

  std::string Name() const override { return form_.name; }
  int Id() const override { return id_; }
  std::string Title() const override { return title_; }
  void SetTitle(const std::string& title) override { title_ = title; }
  int ClientWidth() const override { return client_.width; }
  int ClientHeight() const override { return client_.height; }
  // Raises resized when the client size changes, as a resize event would.
  void Maximize() override;
  // The fake has no frame: the outer size is the client size.
  void Resize(int width, int height) override { client_ = {width, height}; }
  void Close() override { open_ = false; }
  std::uint64_t NativeHandle() const override { return static_cast<std::uint64_t>(id_); }
  // The form's own control of that name, even when copies of it exist.
  Control* Find(const std::string& name) override;
  Control* Find(ControlRef ref) override;
  // Copies a web browser, as the runtime does: kind, current rectangle and
  // visibility, settings and events, a fresh identifier and the same name.
  // Any other template gives no reference (IsNone).
  ControlRef Clone(const std::string& templateName) override;
  void Destroy(ControlRef ref) override;
  void PopupMenu(const std::string& menuName) override { popupMenus_.push_back(menuName); }

  // --- State for tests ------------------------------------------------------
  const FormDef& Form() const { return form_; }
  bool IsOpen() const { return open_; }
  bool IsMaximized() const { return maximized_; }
  // Changes the client size without raising an event.
  void SetClientSize(Size size) { client_ = size; }
  // Menus popped up, in order.
  const std::vector<std::string>& PopupMenus() const { return popupMenus_; }
  // The control of that name and its live copies, in the order they were made.
  std::vector<ControlRef> RefsNamed(const std::string& name) const;

  // The fake behind a control, e.g. Fake<FakeWebBrowser>(ref) or
  // Fake<FakeTabStrip>("高级选择夹_网页"). Throws std::logic_error when there
  // is no such control or it is of another kind.
  template <class T>
  T& Fake(const std::string& name) {
    return Cast<T>(Require(name));
  }
  template <class T>
  T& Fake(ControlRef ref) {
    return Cast<T>(Require(ref));
  }

  // --- The user and the system acting ---------------------------------------
  // Each raises the event that the form bound, with the control as event
  // source (window events: the window with control 0); an event the form did
  // not bind does nothing. A control that does not exist throws
  // std::logic_error, and so do user gestures on a control that is hidden
  // (itself or its group box), since no user can reach it.
  void RaiseCreated();
  // The user resizes the window; raises resized.
  void Resize(Size size);
  // Button click or mouse press on a label.
  void Click(const std::string& name);
  void KeyDown(const std::string& editBoxName, int key, int modifiers = 0);
  // A key of the window's shortcuts pressed with exactly these modifiers;
  // false when the form bound no shortcut to it.
  bool PressShortcut(int key, int modifiers = 0);
  void ClickToolButton(const std::string& toolbarName, int index);
  // Raises the tab strip's change event without changing anything; a click on
  // a tab is FakeTabStrip::SetCurrent, which raises it by itself.
  void RaiseTabChanged(const std::string& tabStripName);
  void RequestTabClose(const std::string& tabStripName, int index);
  void RaiseStatusText(ControlRef browser, const std::string& text);
  void RaiseDocumentComplete(ControlRef browser);
  void RaiseTitleChange(ControlRef browser, const std::string& title);
  void RaiseNewWindow(ControlRef browser);
  // The browser's page started or stopped sounding, or was muted.
  void RaiseSoundChanged(ControlRef browser);
  // Every live web browser of the window, copies included.
  std::vector<ControlRef> BrowserRefs() const;
  // A running timer's tick; a stopped timer (interval 0) throws.
  void Tick(const std::string& timerName);
  // A menu item, by item name, in any of the form's menus.
  void ClickMenuItem(const std::string& itemName);
  // The user drags a slider to a position, kept within its range; raises
  // positionChanged when the position changed.
  void MoveSlider(const std::string& sliderName, int position);
  // The user picks a radio button: it is checked, the others with the same
  // parent are unchecked, and its click event is raised.
  void PickRadioButton(const std::string& radioName);
  // The right button released over a report list.
  void RightClick(const std::string& listName);
  // A TCP client receives bytes; its peer closes the connection.
  void ArriveData(const std::string& clientName, const std::string& bytes);
  void ClosePeer(const std::string& clientName);

 private:
  struct Entry {
    ControlDef def;
    std::unique_ptr<Control> control;
  };

  Entry* EntryNamed(const std::string& name);
  Entry* EntryOf(ControlRef ref);
  Entry& Require(const std::string& name);
  Entry& Require(ControlRef ref);
  Entry& RequireReachable(const std::string& name);
  Entry& RequireKind(Entry& entry, ControlKind kind);
  void AddControl(ControlDef def);
  ControlRef WindowRef() const { return {id_, 0}; }

  template <class T>
  static T& Cast(Entry& entry) {
    T* control = dynamic_cast<T*>(entry.control.get());
    if (control == nullptr) {
      throw std::logic_error("control " + entry.def.name + " is not of the asked fake type");
    }
    return *control;
  }

  FormDef form_;
  int id_;
  FakeEvents& events_;
  Size maximizedSize_;
  std::string title_;
  Size client_;
  bool open_ = true;
  bool maximized_ = false;
  std::vector<Entry> entries_;
  // Destroyed controls stay alive until the window goes, so that a handler
  // that destroys the control raising its event never runs on freed memory.
  std::vector<Entry> destroyed_;
  std::vector<std::string> popupMenus_;
};

}  // namespace vel
