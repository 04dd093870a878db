// MainWindow as the other parts of the main program reach it: the runtime it
// runs on, the window once it is created, and the go routine of its address
// row, which the browser puts in when the program starts.
#pragma once

#include <functional>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::main_window {

struct Context {
  explicit Context(Runtime& runtime) : rt(runtime) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Runtime& rt;
  Window* mainWindow = nullptr;
  // 按钮_跳转: opens the address box's text in a new tab.
  std::function<void()> goToAddress;
};

// Writes the address into 编辑框_网址 and goes, as the user does by typing it
// and pressing 跳转.
void OpenAddress(Context& m, const std::string& address);

}  // namespace vel::main_window
