// A window built from a form: its controls found by their form names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/api/controls.h"

namespace vel {

[[noreturn]] inline void MissingControl(const std::string& window, const std::string& name) {
  std::fprintf(stderr, "vel: window %s has no control %s of the asked kind\n", window.c_str(),
               name.c_str());
  std::abort();
}

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string Name() const = 0;
  virtual int Id() const = 0;
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void Maximize() = 0;
  // Sets the window's outer size.
  virtual void Resize(int width, int height) = 0;
  virtual void Close() = 0;
  // The window system's handle of the window (an X window id on X11).
  virtual std::uint64_t NativeHandle() const = 0;
  virtual Control* Find(const std::string& name) = 0;
  virtual Control* Find(ControlRef ref) = 0;
  // A copy of a control of the form: same kind, geometry and event bindings,
  // a fresh identifier. Copies stack below the form's own controls.
  virtual ControlRef Clone(const std::string& templateName) = 0;
  virtual void Destroy(ControlRef ref) = 0;
  // Pops up a menu of the form (one with inMenuBar false) at the mouse.
  virtual void PopupMenu(const std::string& menuName) = 0;

  template <class T>
  T& Get(const std::string& name) {
    Control* control = Find(name);
    if (control == nullptr || control->Kind() != T::kKind) MissingControl(Name(), name);
    return static_cast<T&>(*control);
  }
  template <class T>
  T* Get(ControlRef ref) {
    Control* control = Find(ref);
    if (control == nullptr || control->Kind() != T::kKind) return nullptr;
    return static_cast<T*>(control);
  }
  Control& Any(const std::string& name) {
    Control* control = Find(name);
    if (control == nullptr) MissingControl(Name(), name);
    return *control;
  }
};

}  // namespace vel
