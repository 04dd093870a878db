// The web browser control of the runtime on its own: a clone raises the
// template's events as itself.
#include <gtest/gtest.h>

#include "runtime/qt/widgets/qt_web_browser.h"
#include "tests/runtime/qt/browser_window_form.h"
#include "tests/runtime/qt/event_recorder.h"
#include "tests/support/event_wait.h"
#include "tests/runtime/qt/web_test_fixture.h"

namespace vel::qt::testing {
using vel::testing::DrainEvents;
using vel::testing::WaitUntil;

namespace {

// The site comes from WebTest and is shared by the suite; the runtime and recorder are new for
// each test.
class WebBrowserTest : public WebTest {
 protected:
  // The template browser is hidden, so only its clone shows; each browser event is given a handler
  // before recorder_.Wrap sees the definition.
  FormDef Form() {
    ControlDef browser = BrowserControl();
    browser.visible = false;
    browser.events.statusText = [](const std::string&) {};
    browser.events.documentComplete = [] {};
    browser.events.titleChange = [](const std::string&) {};
    browser.events.newWindow = [] {};  // opens nothing: the request is refused
    recorder_.Wrap(rt_, browser);
    return BrowserWindowForm(browser);
  }

  // Members are destroyed in reverse order, so rt_ and its windows go before recorder_.
  EventRecorder recorder_;  // first: the window's handlers use it until the end
  QtRuntime rt_{"vel"};
};

TEST_F(WebBrowserTest, ACloneRaisesTheTemplatesEventsAsItself) {
  Window& w = rt_.LoadStartWindow(Form());
  // Cloned after loading; the clone's ref differs from the template's, which lets the recorder
  // tell them apart.
  const ControlRef clone = w.Clone("WebBrowser1");
  w.Find(clone)->SetVisible(true);
  WebBrowser& browser = *w.Get<WebBrowser>(clone);
  browser.Navigate(Url("/status.html"));
  // Title and document-complete arrive asynchronously, so both are awaited; the status text is
  // checked only afterwards.
  EXPECT_TRUE(WaitUntil([&] { return recorder_.Has(BrowserEvent::TitleChange, clone, "状态页"); }));
  EXPECT_TRUE(
      WaitUntil([&] { return recorder_.Count(BrowserEvent::DocumentComplete, clone) == 1; }));
  EXPECT_TRUE(recorder_.Has(BrowserEvent::StatusText, clone, "页面状态文字"));
  EXPECT_EQ(browser.Location(), Url("/status.html"));
  // No recorded event names any other source, the template included.
  for (const RecordedEvent& e : recorder_.All()) EXPECT_EQ(e.source, clone);
}

TEST_F(WebBrowserTest, ARefusedNewWindowLeavesTheOpenerAsItWas) {
  Window& w = rt_.LoadStartWindow(Form());
  const ControlRef clone = w.Clone("WebBrowser1");
  w.Find(clone)->SetVisible(true);
  w.Get<WebBrowser>(clone)->Navigate(Url("/new_window.html"));
  // Waiting for the load ensures the page's element exists when the script clicks it.
  ASSERT_TRUE(
      WaitUntil([&] { return recorder_.Count(BrowserEvent::DocumentComplete, clone) == 1; }));
  auto* control = dynamic_cast<WebBrowserControl*>(w.Find(clone));
  control->View()->page()->runJavaScript(
      QStringLiteral("document.getElementById('blank').click()"));
  EXPECT_TRUE(WaitUntil([&] { return recorder_.Has(BrowserEvent::NewWindow, clone, ""); }));
  // Lets any navigation the click might start run before Location is compared.
  DrainEvents();
  EXPECT_EQ(w.Get<WebBrowser>(clone)->Location(), Url("/new_window.html"));
}

}  // namespace
}  // namespace vel::qt::testing
