// The start window and a fetch made while it is being created: a silent site
// puts the window on screen while the creation event still waits, and the
// event's steps run in their order whatever the site does.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "runtime/qt/qt_runtime.h"
#include "tests/runtime/qt/faulty_http_server.h"

namespace vel::qt::testing {
namespace {

struct StartCase {
  const char* name;
  CannedReply reply;
  bool mustShowWhileFetching;
  const char* fetchStep;
};

TEST(StartWindow, GoesOnScreenWhileItsCreationWaitsOnASilentSite) {
  const StartCase cases[] = {
      {"site answers", {HttpAnswer(200, "OK", "[bb]")}, false, "fetched"},
      {"site accepts and says nothing", {"", true}, true, "fetch ended without an answer"},
  };
  for (const StartCase& c : cases) {
    auto server = std::make_unique<FaultyHttpServer>(c.reply);
    QtRuntime rt("vel");
    std::vector<std::string> steps;
    bool shownWhileFetching = false;
    FormDef form;
    form.name = "MainWindow";
    form.rect = {50, 50, 400, 300};
    form.events.created = [&] {
      QWidget* window = dynamic_cast<QtWindow*>(rt.FindWindow("MainWindow"))->Widget();
      steps.push_back("before the fetch");
      EXPECT_FALSE(window->isVisible()) << c.name << ": not before its creation needs it";
      // Once the window is up, the silent site hangs up, which ends the fetch
      // long before its time-out.
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window->isVisible() || !server) return;
        shownWhileFetching = true;
        server.reset();
      });
      watch.start(5);
      const HttpResponse response = rt.HttpGet(server->Url("/wg/wg.txt"));
      steps.push_back(response.ok ? "fetched" : "fetch ended without an answer");
      steps.push_back("after the fetch");
    };
    Window& window = rt.LoadStartWindow(form);
    const std::vector<std::string> expected = {"before the fetch", c.fetchStep, "after the fetch"};
    EXPECT_EQ(steps, expected) << c.name;
    if (c.mustShowWhileFetching) {
      EXPECT_TRUE(shownWhileFetching) << c.name;
    }
    EXPECT_TRUE(dynamic_cast<QtWindow&>(window).Widget()->isVisible()) << c.name;
  }
}

}  // namespace
}  // namespace vel::qt::testing
