// vel's MainWindow as the program builds it, on the Qt runtime, with real
// WebEngine browsers: the program directory is a fresh temporary folder, the
// command line is the test's, and every browser event is journaled before
// the program handles it. Gestures go through the real widgets.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVariant>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/program.h"
#include "runtime/qt/qt_runtime.h"
#include "tests/runtime/qt/event_recorder.h"
#include "tests/runtime/qt/scoped_env.h"

namespace vel::qt::testing {

class MainWindowHarness {
 public:
  // Creates MainWindow (its start-up sequence runs) and waits until the
  // first tab has loaded its page.
  explicit MainWindowHarness(std::vector<std::string> arguments = {});
  ~MainWindowHarness();
  MainWindowHarness(const MainWindowHarness&) = delete;
  MainWindowHarness& operator=(const MainWindowHarness&) = delete;

  Program& P() { return *program_; }
  Window& W() { return *program_->mainWindow; }
  TabStrip& Strip() { return W().Get<TabStrip>("高级选择夹_网页"); }
  EventRecorder& Events() { return recorder_; }
  std::string ProgramDirectory() const { return directory_.path().toStdString(); }
  std::string DialogJournal() const;

  std::string AddressText() { return W().Any("编辑框_网址").Text(); }
  std::string StatusText() { return W().Get<StatusBar>("状态条").PartText(0); }
  ControlRef BrowserOfTab(int tab) const;
  WebBrowser& Browser(ControlRef ref) { return *W().Get<WebBrowser>(ref); }
  QWebEngineView* View(ControlRef ref);
  QTabBar* Bar();
  QLineEdit* AddressBox();

  // Gestures of a user.
  void EnterAddress(const std::string& text);  // into the address box, then Enter
  void ClickGo(const std::string& text);       // into the address box, then 跳转
  // A go through 跳转 that waits until the new tab's page has loaded;
  // gives the new tab's browser.
  ControlRef GoAndWait(const std::string& address);
  void ClickTab(int index);
  void ClickCloseButton(int index);
  void MiddleClickTab(int index);
  // A key pressed where the keyboard focus is, the window made active first
  // as a user's click would; gives the widget that received it.
  QWidget* PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void ClickToolbarButton(int index);
  // A left click in the middle of a control of the form, by its name.
  void ClickControl(const std::string& name);
  // Moves the mouse onto, or clicks, the middle of the element with this id.
  bool HoverElement(ControlRef browser, const std::string& id);
  bool ClickElement(ControlRef browser, const std::string& id);
  bool MiddleClickElement(ControlRef browser, const std::string& id);

  // Runs a script in a browser's page and gives its result.
  QVariant RunScript(ControlRef browser, const std::string& script);
  bool WaitForLoads(ControlRef browser, int count);
  bool WaitForTitle(ControlRef browser, const std::string& title);
  bool WaitForLocation(ControlRef browser, const std::string& location);
  bool WaitForCaption(int tab, const std::string& caption);
  // Until the page has painted a few frames: input that comes before its
  // first paint the engine drops.
  bool WaitForFrames(ControlRef browser);

  // Tabs and BrowserList stay paired: one browser per tab, the current one
  // is CurrentBrowser and the only one shown, all at WebBrowser1's place.
  ::testing::AssertionResult TabsPaired();

 private:
  QWidget* TopLevel();
  std::optional<QPoint> ElementCenter(ControlRef browser, const std::string& id);
  void MovePointer(QWidget* surface, QPoint at);

  QTemporaryDir directory_;
  ScopedEnv dialogLog_;
  ScopedEnv dialogAnswers_;
  EventRecorder recorder_;
  std::unique_ptr<QtRuntime> runtime_;
  std::unique_ptr<Program> program_;
};

}  // namespace vel::qt::testing
