/*
 * Drives vel's real main window for tests. It builds a Program on a runtime that reports the
 * harness's own folder and arguments, and loads the main form with WebBrowser1's events wrapped by
 * an EventRecorder. Tests then type, click, press keys and run page script through Qt test events.
 * Waits poll the recorder, the program's lists or the strip inside WaitUntil, so the event loop
 * keeps running while a test waits. Teardown removes the runtime, drains the events, and only then
 * drops the program.
 */
#include "tests/runtime/qt/main_window_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWebEnginePage>

#include "browser/main_window_form.h"
#include "browser/start_program.h"
#include "runtime/qt/widgets/qt_web_browser.h"
#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::DrainEvents;
using vel::testing::WaitUntil;

namespace {

// The Qt runtime with the process facts of a test: its own program folder
// and command line instead of the test executable's.
class TestRuntime : public QtRuntime {
 public:
  // Only the program folder and the command line differ from QtRuntime; everything else is the
  // real runtime.
  TestRuntime(std::string directory, std::vector<std::string> arguments)
      : QtRuntime("vel"), directory_(std::move(directory)), arguments_(std::move(arguments)) {}
  std::string ProgramDirectory() const override { return directory_; }
  std::vector<std::string> CommandLineArguments() const override { return arguments_; }

 private:
  std::string directory_;
  std::vector<std::string> arguments_;
};

}  // namespace

// dialogLog_ is built from directory_, so directory_ must be constructed before it.
MainWindowHarness::MainWindowHarness(std::vector<std::string> arguments)
    : dialogLog_("VEL_DIALOG_LOG", directory_.filePath("dialogs.log").toStdString()),
      // No dialog may block a test; every one shown is in the journal.
      dialogAnswers_("VEL_DIALOG_ANSWERS", "cancel,cancel,cancel,cancel") {
  // The order matters: the runtime, then a program on it, its globals, then the form the program
  // describes.
  runtime_ = std::make_unique<TestRuntime>(ProgramDirectory(), std::move(arguments));
  program_ = std::make_unique<Program>(*runtime_);
  InitGlobals(*program_);
  FormDef form = MainWindowForm(*program_);
  for (ControlDef& def : form.controls) {
    // Only WebBrowser1's definition is wrapped; WaitForLoads and WaitForTitle read what the
    // recorder notes.
    if (def.name == "WebBrowser1") recorder_.Wrap(*runtime_, def);
  }
  runtime_->LoadStartWindow(form);
  // The harness returns only after the first browser's first DocumentComplete, or once the wait
  // gives up.
  if (!P().BrowserList.empty()) WaitForLoads(P().BrowserList.front(), 1);
}

MainWindowHarness::~MainWindowHarness() {
  // The window and its browsers go first: their handlers use the program.
  runtime_.reset();
  // Queued events and deferred deletions from the window run here while the program they may touch
  // still exists.
  DrainEvents();
  program_.reset();
}

std::string MainWindowHarness::DialogJournal() const {
  QFile file(directory_.filePath("dialogs.log"));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

ControlRef MainWindowHarness::BrowserOfTab(int tab) const {
  const auto& list = program_->BrowserList;
  // An index out of range, such as -1 or the list's size, gives an empty ControlRef.
  return tab >= 0 && tab < static_cast<int>(list.size()) ? list[tab] : ControlRef{};
}

// static_cast: W() is taken to be a QtWindow.
QWidget* MainWindowHarness::TopLevel() { return static_cast<QtWindow&>(W()).Widget(); }

QWebEngineView* MainWindowHarness::View(ControlRef ref) {
  auto* browser = dynamic_cast<WebBrowserControl*>(W().Find(ref));
  return browser ? browser->View() : nullptr;
}

QTabBar* MainWindowHarness::Bar() { return TopLevel()->findChild<QTabBar*>(); }

QLineEdit* MainWindowHarness::AddressBox() {
  return TopLevel()->findChild<QLineEdit*>(QStringLiteral("编辑框_网址"));
}

// The text is set directly, then Return is pressed. ClickGo instead types each character and so
// raises a keyDown for each.
void MainWindowHarness::EnterAddress(const std::string& text) {
  W().Any("编辑框_网址").SetText(text);
  AddressBox()->setFocus();
  QTest::keyClick(AddressBox(), Qt::Key_Return);
}

void MainWindowHarness::ClickGo(const std::string& text) {
  AddressBox()->clear();
  AddressBox()->setFocus();
  QTest::keyClicks(AddressBox(), QString::fromStdString(text));
  QTest::mouseClick(TopLevel()->findChild<QPushButton*>(QStringLiteral("按钮_跳转")),
                    Qt::LeftButton);
}

ControlRef MainWindowHarness::GoAndWait(const std::string& address) {
  const std::size_t before = P().BrowserList.size();
  ClickGo(address);
  // An empty ref means the click did not add exactly one browser.
  if (P().BrowserList.size() != before + 1) return {};
  const ControlRef browser = P().BrowserList.back();
  WaitForLoads(browser, 1);
  return browser;
}

void MainWindowHarness::ClickTab(int index) {
  // The click lands at the centre of the tab's rectangle.
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(index).center());
}

void MainWindowHarness::ClickCloseButton(int index) {
  QWidget* button = Bar()->tabButton(index, QTabBar::RightSide);
  // The close button may sit on either side of the tab; with none, nothing is clicked.
  if (button == nullptr) button = Bar()->tabButton(index, QTabBar::LeftSide);
  if (auto* close = qobject_cast<QAbstractButton*>(button))
    QTest::mouseClick(close, Qt::LeftButton);
}

void MainWindowHarness::ClickControl(const std::string& name) {
  QTest::mouseClick(TopLevel()->findChild<QWidget*>(QString::fromStdString(name)),
                    Qt::LeftButton);
}

void MainWindowHarness::MiddleClickTab(int index) {
  QTest::mouseClick(Bar(), Qt::MiddleButton, {}, Bar()->tabRect(index).center());
}

// The window is activated first and the code waits for that, so the key reaches the focus widget.
// When focus lies outside this window, the window itself gets the key; the widget that got it is
// returned.
QWidget* MainWindowHarness::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* window = TopLevel();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  WaitUntil([&] { return QApplication::activeWindow() == window; });
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != window) target = window;
  QTest::keyClick(target, key, modifiers);
  return target;
}

void MainWindowHarness::ClickToolbarButton(int index) {
  auto* toolbar = TopLevel()->findChild<QToolBar*>(QStringLiteral("工具条_操作"));
  QTest::mouseClick(toolbar->widgetForAction(toolbar->actions().at(index)), Qt::LeftButton);
}

QVariant MainWindowHarness::RunScript(ControlRef browser, const std::string& script) {
  struct Answer {
    bool arrived = false;
    QVariant value;
  };
  // runJavaScript answers later. The shared Answer stays alive for a callback that arrives after
  // WaitUntil gives up, in which case the returned value is an invalid QVariant.
  auto answer = std::make_shared<Answer>();
  View(browser)->page()->runJavaScript(QString::fromStdString(script),
                                       [answer](const QVariant& value) {
                                         answer->value = value;
                                         answer->arrived = true;
                                       });
  WaitUntil([&] { return answer->arrived; });
  return answer->value;
}

// The engine drops input that reaches a page before the page's first paint
// (a user clicks only what is on screen): a few frames of the page go by
// before a test points at its elements.
bool MainWindowHarness::WaitForFrames(ControlRef browser) {
  // The first call starts a requestAnimationFrame chain that counts frames up to 3; later calls
  // only read the count. The wait ends once three frames have passed.
  const std::string framesSoFar =
      "(function () { if (window.velTestFrames === undefined) { window.velTestFrames = 0;"
      " var next = function () { if (++window.velTestFrames < 3) requestAnimationFrame(next); };"
      " requestAnimationFrame(next); } return window.velTestFrames; })()";
  return WaitUntil([&] { return RunScript(browser, framesSoFar).toInt() >= 3; });
}

std::optional<QPoint> MainWindowHarness::ElementCenter(ControlRef browser, const std::string& id) {
  if (!WaitForFrames(browser)) return std::nullopt;
  // The id is pasted into the script. The centre is taken from the viewport rectangle; when the
  // call does not give a two-element list, there is no point.
  const QVariantList center =
      RunScript(browser, "(function () { var r = document.getElementById('" + id +
                             "').getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
          .toList();
  if (center.size() != 2) return std::nullopt;
  return QPoint(center[0].toInt(), center[1].toInt());
}

bool MainWindowHarness::HoverElement(ControlRef browser, const std::string& id) {
  const std::optional<QPoint> center = ElementCenter(browser, id);
  // The view's focus proxy is the widget that input is sent to; without one, or without a centre,
  // the method returns false.
  QWidget* surface = View(browser)->focusProxy();
  if (!center || surface == nullptr) return false;
  MovePointer(surface, *center);
  return true;
}

bool MainWindowHarness::ClickElement(ControlRef browser, const std::string& id) {
  const std::optional<QPoint> center = ElementCenter(browser, id);
  QWidget* surface = View(browser)->focusProxy();
  if (!center || surface == nullptr) return false;
  MovePointer(surface, *center);
  // The pointer is moved first, so the page sees it arrive before the press.
  QTest::mouseClick(surface, Qt::LeftButton, {}, *center);
  return true;
}

bool MainWindowHarness::MiddleClickElement(ControlRef browser, const std::string& id) {
  const std::optional<QPoint> center = ElementCenter(browser, id);
  QWidget* surface = View(browser)->focusProxy();
  if (!center || surface == nullptr) return false;
  MovePointer(surface, *center);
  QTest::mouseClick(surface, Qt::MiddleButton, {}, *center);
  return true;
}

// A move as the window system delivers it, so that the page sees the
// pointer arrive (a test's own pointer warp does not reach the engine).
void MainWindowHarness::MovePointer(QWidget* surface, QPoint at) {
  // The event carries both the local and the global position, with no button held.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(surface->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &move);
}

bool MainWindowHarness::WaitForLoads(ControlRef browser, int count) {
  // Loads are counted from the start, so a count already reached returns at once.
  return WaitUntil(
      [&] { return recorder_.Count(BrowserEvent::DocumentComplete, browser) >= count; });
}

bool MainWindowHarness::WaitForTitle(ControlRef browser, const std::string& title) {
  return WaitUntil([&] { return recorder_.Has(BrowserEvent::TitleChange, browser, title); });
}

bool MainWindowHarness::WaitForLocation(ControlRef browser, const std::string& location) {
  // Find is checked first, so a closed browser is never read.
  return WaitUntil([&] { return W().Find(browser) && Browser(browser).Location() == location; });
}

bool MainWindowHarness::WaitForCaption(int tab, const std::string& caption) {
  // The bound check keeps Caption from reading past the strip's end.
  return WaitUntil([&] { return tab < Strip().Count() && Strip().Caption(tab) == caption; });
}

::testing::AssertionResult MainWindowHarness::TabsPaired() {
  // Checks that tabs and browsers stay paired: equal counts, the same current tab and browser,
  // only the current browser shown (both control and widget), and every browser at WebBrowser1's
  // geometry.
  const Program& p = P();
  const int tabs = Strip().Count();
  if (tabs != static_cast<int>(p.BrowserList.size())) {
    return ::testing::AssertionFailure()
           << tabs << " tabs but " << p.BrowserList.size() << " browsers";
  }
  if (Strip().Current() != p.CurrentTab || BrowserOfTab(p.CurrentTab) != p.CurrentBrowser) {
    return ::testing::AssertionFailure()
           << "strip's current tab " << Strip().Current() << ", CurrentTab " << p.CurrentTab;
  }
  const Rect place = W().Any("WebBrowser1").Geometry();
  for (int k = 0; k < tabs; ++k) {
    Control* browser = W().Find(p.BrowserList[k]);
    if (browser == nullptr) return ::testing::AssertionFailure() << "browser " << k << " is gone";
    const bool current = k == p.CurrentTab;
    // static_cast: each browser in BrowserList is taken to be a WebBrowserControl.
    auto* widget = static_cast<WebBrowserControl*>(browser)->Widget();
    if (browser->Visible() != current || widget->isVisible() != current) {
      return ::testing::AssertionFailure() << "browser " << k << " shown: " << widget->isVisible();
    }
    if (browser->Geometry() != place) {
      return ::testing::AssertionFailure() << "browser " << k << " is not at WebBrowser1's place";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vel::qt::testing
