// A fake web browser: it loads nothing; it keeps the addresses it was sent to,
// a history to go back and forward in, and counts stops and reloads. Tests
// raise its events through FakeWindow.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime_services.h"
#include "tests/support/fake_control.h"

namespace vel {

class FakeWebBrowser : public FakeControl<WebBrowser> {
 public:
  using FakeControl::FakeControl;

  void Navigate(const std::string& address) override;
  // Back and forward move in the history when there is a page to go to;
  // otherwise they are counted and change nothing.
  void GoBack() override;
  void GoForward() override;
  void Stop() override { ++stops_; }
  void Reload() override { ++reloads_; }
  std::string Location() const override { return location_; }
  void SetAccount(const std::string& account) override {
    if (navigations_.empty()) account_ = account;
  }
  std::string Account() const override { return account_; }
  void SetMuted(bool muted) override { muted_ = muted; }
  bool Muted() const override { return muted_; }
  bool Audible() const override { return audible_; }
  void SetReloadInterval(int seconds) override { reloadInterval_ = seconds > 0 ? seconds : 0; }
  int ReloadInterval() const override { return reloadInterval_; }

  // The page starts or stops playing sound (the test raises soundChanged).
  void SetAudible(bool audible) { audible_ = audible; }

  // The page moved on by itself (a redirect, a link the user followed).
  void SetLocation(const std::string& address) { location_ = address; }
  // Every Navigate call, in order.
  const std::vector<std::string>& Navigations() const { return navigations_; }
  // The history as navigated: a new navigation drops the pages ahead.
  const std::vector<std::string>& History() const { return history_; }
  int BackCount() const { return backs_; }
  int ForwardCount() const { return forwards_; }
  int StopCount() const { return stops_; }
  int ReloadCount() const { return reloads_; }

 private:
  void MoveInHistory(int to);

  std::vector<std::string> navigations_;
  std::vector<std::string> history_;
  int historyPosition_ = -1;
  std::string location_;
  int backs_ = 0;
  int forwards_ = 0;
  int stops_ = 0;
  int reloads_ = 0;
  std::string account_;
  bool muted_ = false;
  bool audible_ = false;
  int reloadInterval_ = 0;
};

}  // namespace vel
