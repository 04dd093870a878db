/*
 * Runs the Qt event loop in the test's thread until a condition holds or time runs out, or runs it
 * once to deliver what is already queued.
 */
#include "tests/runtime/qt/event_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace vel::qt::testing {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  if (condition()) return true;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer pulse;  // wakes the loop now and then to look at the condition again
  QObject::connect(&pulse, &QTimer::timeout, &loop, [&] {
    if (condition() || clock.elapsed() >= bound.count()) loop.quit();
  });
  pulse.start(5);
  loop.exec();
  // The condition is checked once more, so a result that turns true at the bound still counts.
  return condition();
}

void DrainEvents() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vel::qt::testing
