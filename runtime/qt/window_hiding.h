// Hiding every shown window of the program at once, and showing again
// exactly those, as they were.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace vel::qt {

class WindowHiding {
 public:
  // Hides the shown top-level windows; a second call while hidden does
  // nothing.
  void Hide();
  // Shows again the windows Hide hid that still exist, in the same order.
  void Restore();
  bool Hidden() const { return hidden_; }

 private:
  struct HiddenWindow {
    QPointer<QWidget> widget;
    bool nativeOnly = false;  // a dialog in its own loop: unmapped, not hidden
  };
  std::vector<HiddenWindow> windows_;
  bool hidden_ = false;
};

}  // namespace vel::qt
