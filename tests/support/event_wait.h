// Waiting for something to happen, with a bound: the event loop runs until
// the condition holds or the bound passes. Tests never sleep. For every test
// that runs Qt's event loop, with a QApplication or a QCoreApplication.
#pragma once

#include <chrono>
#include <functional>

namespace vel::testing {

inline constexpr std::chrono::milliseconds kEventBound{20000};

// Runs the event loop until `condition` holds; false when the bound passed first.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = kEventBound);

// Runs the event loop until the events posted so far, deferred deletions
// included, have been handled.
void DrainEvents();

}  // namespace vel::testing
