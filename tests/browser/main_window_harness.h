// MainWindow started on the fake runtime the way the program starts it, with
// the maker's site answering "/wg/wg.txt", and the few look-ups the browser
// tests share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "browser/program.h"
#include "tests/support/fake_runtime.h"

namespace vel::browsertest {

inline constexpr const char* kSite = "http://127.0.0.1:18829";
inline constexpr const char* kServerFileUrl = "http://127.0.0.1:18829/wg/wg.txt";

// The server file the site serves unless a test says otherwise: version 2 (no
// update prompt) and a caption for every slot.
std::string ServerFileText();

// The controls of the tool panel, and the controls outside it that MainWindow
// shows as designed (the address row, the tab strip, the status bar).
std::set<std::string> ToolPanelControls();
std::set<std::string> ChromeControls();

// The fake runtime, telling a test about the calls that start-up makes, as
// they happen: "skin PATH", "get URL", "write PATH", "arguments",
// "ini PATH [SECTION] KEY", and "resized" when MainWindow's size change runs.
class WatchedRuntime : public FakeRuntime {
 public:
  std::function<void(const std::string& call)> onCall;

  Window& LoadStartWindow(const FormDef& form) override;
  void ApplySkin(const std::string& path) override;
  HttpResponse HttpGet(const std::string& url) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  std::vector<std::string> CommandLineArguments() const override;
  std::string ReadIni(const std::string& path, const std::string& section,
                      const std::string& key) override;

 private:
  void Tell(const std::string& call) const;
};

class MainWindowHarness {
 public:
  MainWindowHarness();
  MainWindowHarness(const MainWindowHarness&) = delete;
  MainWindowHarness& operator=(const MainWindowHarness&) = delete;

  // What the program's start routine does, short of the message loop. An
  // update prompt, should the server file ask for one, is cancelled.
  void Start();

  FakeWindow& Main();
  FakeTabStrip& Strip();
  // The browser of tab k: element k of BrowserList.
  FakeWebBrowser& BrowserOfTab(int k);
  FakeWebBrowser& CurrentBrowser();
  std::string AddressBox();
  // The user types an address and presses 跳转.
  void Go(const std::string& address);
  // Every web browser copied from WebBrowser1 that still exists.
  std::vector<ControlRef> TabBrowsers();
  // The names of the form's own controls that are visible now.
  std::set<std::string> VisibleFormControls();

  WatchedRuntime runtime;
  Program program{runtime};
};

// Tabs and BrowserList are paired: as many tabs as browsers, every copied
// browser listed once, the current tab's browser the only one shown.
::testing::AssertionResult TabsPaired(MainWindowHarness& w);

class MainWindowTest : public ::testing::Test, public MainWindowHarness {};

}  // namespace vel::browsertest
