// A key that reaches vel whichever program has the focus: on X11 a grab of
// the key on the root window, for every state of Num Lock and Caps Lock.
#pragma once

#include <functional>
#include <memory>

namespace vel::qt {

class GlobalKey {
 public:
  GlobalKey();
  ~GlobalKey();
  GlobalKey(const GlobalKey&) = delete;
  GlobalKey& operator=(const GlobalKey&) = delete;

  // Grabs the key (kKey..., kModifier... of the runtime interface) and
  // releases the one grabbed before. False, the old key kept, when another
  // program holds the key, the key has no key code or there is no X server.
  bool Set(int key, int modifiers, std::function<void()> action);

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace vel::qt
