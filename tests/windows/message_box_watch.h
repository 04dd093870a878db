// Message boxes that a child process shows, found and read through the
// window system and answered with OK.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/win/win32_api.h"

namespace vel::wintest {

struct MessageBoxSeen {
  std::string title;
  std::vector<std::string> texts;  // the box's visible static texts
  int buttons = 0;                 // visible push buttons
  bool icon = false;               // a visible icon (the error icon is the only one asked for)
  bool conditionWhenShown = false;
};

class MessageBoxWatch {
 public:
  // `condition` is asked at the moment a box is found (e.g. whether a file
  // was already written then).
  MessageBoxWatch(DWORD processId, std::function<bool()> condition);

  // Reads each box of the process that has newly appeared and presses its
  // OK button; call it while waiting for the process.
  void AnswerIfShown();
  const std::vector<MessageBoxSeen>& Boxes() const { return boxes_; }

 private:
  DWORD processId_;
  std::function<bool()> condition_;
  std::set<HWND> answered_;
  std::vector<MessageBoxSeen> boxes_;
};

}  // namespace vel::wintest
