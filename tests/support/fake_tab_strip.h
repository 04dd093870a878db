// A fake tab strip that raises its change event exactly when Qt's QTabBar
// (Qt 6, default selectionBehaviorOnRemove SelectRightTab) emits
// currentChanged, because the real runtime binds the event to that signal:
//
// - SetCurrent(i) raises it when i names a tab other than the current one;
//   an index without a tab, or the current one, changes nothing.
// - Append into an empty strip makes the new tab current and raises it;
//   appending to a strip that has tabs leaves the current tab alone.
// - Remove(i) of the current tab selects the tab that took its place (the
//   one to its right), or the new last tab when it was the last, and raises
//   it even when that index equals i; removing the only tab leaves -1 and
//   raises it. Removing a tab left of the current one moves the current
//   index down by one and raises it, although the same tab stays current.
//   Removing a tab right of the current one raises nothing.
// The strip is already in its new state when the event runs.
//
// The tabs designed in the form (the control's items) are there from the
// start, the first of them current, without an event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"
#include "tests/support/fake_control.h"
#include "tests/support/fake_events.h"

namespace vel {

class FakeTabStrip : public FakeControl<TabStrip> {
 public:
  struct Tab {
    std::string caption;
    std::string hint;
    bool operator==(const Tab&) const = default;
  };

  FakeTabStrip(const ControlDef& def, ControlRef ref, FakeEvents& events);

  int Count() const override;
  std::string Caption(int index) const override;
  void SetCaption(int index, const std::string& caption) override;
  std::string Hint(int index) const override;
  void SetHint(int index, const std::string& hint) override;
  int Append(const std::string& caption) override;
  void Remove(int index) override;
  int Current() const override;
  // Also what a user's click on a tab does.
  void SetCurrent(int index) override;
  void SetMarks(int index, const TabMarks& marks) override;
  TabMarks Marks(int index) const override;

  const std::vector<Tab>& Tabs() const { return tabs_; }

 private:
  bool HasTab(int index) const;
  void ChangeCurrent(int index);

  std::vector<Tab> tabs_;
  std::vector<TabMarks> marks_;  // alongside tabs_
  int current_ = -1;
  std::function<void()> currentChanged_;
  FakeEvents& events_;
};

}  // namespace vel
