/*
 * Keeps a history vector with a position in it; Navigate truncates what lies past the position
 * before appending.
 */
#include "tests/support/fake_web_browser.h"

namespace vel {

void FakeWebBrowser::Navigate(const std::string& address) {
  navigations_.push_back(address);
  // The first Navigate resizes to 0 from position -1, starting the history empty.
  history_.resize(historyPosition_ + 1);
  history_.push_back(address);
  MoveInHistory(historyPosition_ + 1);
}

void FakeWebBrowser::GoBack() {
  ++backs_;
  if (historyPosition_ > 0) MoveInHistory(historyPosition_ - 1);
}

void FakeWebBrowser::GoForward() {
  ++forwards_;
  if (historyPosition_ + 1 < static_cast<int>(history_.size())) {
    MoveInHistory(historyPosition_ + 1);
  }
}

void FakeWebBrowser::MoveInHistory(int to) {
  historyPosition_ = to;
  location_ = history_[to];
}

}  // namespace vel
