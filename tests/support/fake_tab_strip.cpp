/*
 * Keeps tabs and their marks in two parallel vectors plus a current index, and sends every change
 * of that index through ChangeCurrent, which stores it before raising the bound event. Setters
 * ignore indexes without a tab, and getters give empty values for them.
 */
#include "tests/support/fake_tab_strip.h"

#include <algorithm>

namespace vel {

// The designed items become tabs with the first current by setting current_ directly, which is why
// no event is raised here.
FakeTabStrip::FakeTabStrip(const ControlDef& def, ControlRef ref, FakeEvents& events)
    : FakeControl(def, ref), currentChanged_(def.events.currentChanged), events_(events) {
  for (const std::string& caption : def.items) tabs_.push_back({caption, {}});
  // marks_ must stay as long as tabs_: every getter and setter indexes both after the same HasTab
  // check.
  marks_.resize(tabs_.size());
  if (!tabs_.empty()) current_ = 0;
}

int FakeTabStrip::Count() const { return static_cast<int>(tabs_.size()); }

std::string FakeTabStrip::Caption(int index) const {
  return HasTab(index) ? tabs_[index].caption : std::string();
}

void FakeTabStrip::SetCaption(int index, const std::string& caption) {
  if (HasTab(index)) tabs_[index].caption = caption;
}

std::string FakeTabStrip::Hint(int index) const {
  return HasTab(index) ? tabs_[index].hint : std::string();
}

void FakeTabStrip::SetHint(int index, const std::string& hint) {
  if (HasTab(index)) tabs_[index].hint = hint;
}

int FakeTabStrip::Append(const std::string& caption) {
  tabs_.push_back({caption, {}});
  marks_.emplace_back();
  // A count of 1 after the push means the strip was empty, the only case where appending changes
  // the current tab.
  if (Count() == 1) ChangeCurrent(0);
  return Count() - 1;
}

void FakeTabStrip::Remove(int index) {
  if (!HasTab(index)) return;
  tabs_.erase(tabs_.begin() + index);
  marks_.erase(marks_.begin() + index);
  // With tabs 0 to 3 and tab 1 current, removing 1 gives min(1, 2) = 1 and still raises; with tab
  // 3 current, removing 3 gives 2; removing 0 moves current from 1 to 0.
  if (index == current_) {
    ChangeCurrent(tabs_.empty() ? -1 : std::min(index, Count() - 1));
  } else if (index < current_) {
    ChangeCurrent(current_ - 1);
  }
}

void FakeTabStrip::SetMarks(int index, const TabMarks& marks) {
  if (HasTab(index)) marks_[index] = marks;
}

TabMarks FakeTabStrip::Marks(int index) const {
  return HasTab(index) ? marks_[index] : TabMarks{};
}

int FakeTabStrip::Current() const { return current_; }

void FakeTabStrip::SetCurrent(int index) {
  if (HasTab(index) && index != current_) ChangeCurrent(index);
}

bool FakeTabStrip::HasTab(int index) const { return index >= 0 && index < Count(); }

void FakeTabStrip::ChangeCurrent(int index) {
  current_ = index;
  events_.Raise(Ref(), currentChanged_);
}

}  // namespace vel
