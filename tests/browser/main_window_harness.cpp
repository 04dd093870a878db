/*
 * Builds the shared fixture of the browser tests: MainWindowHarness owns a WatchedRuntime and a
 * Program bound to it. It seeds the runtime with the site address and a GBK server file, and Start
 * then runs the program's start-up on them. WatchedRuntime reports each overridden call through
 * onCall before forwarding it to FakeRuntime, and it wraps the form's resize event the same way.
 * The look-ups reach controls through the fake main window, by name or by the refs in
 * program.BrowserList, so they only work after Start has loaded MainWindow. TabsPaired checks that
 * the strip, BrowserList, CurrentTab, CurrentBrowser and the browsers' visibility agree.
 */
#include "tests/browser/main_window_harness.h"

#include <algorithm>

#include "browser/main_window_form.h"
#include "browser/start_program.h"

namespace vel::browsertest {

// Holds a [bb] section with the version, and one [Qn] section for each slot from Q2 to Q8 that
// gives its caption under key m. The constructor converts it to GBK before serving it.
std::string ServerFileText() {
  return "[bb]\r\n版本号=2\r\n"
         "[Q2]\r\nm=农场助手\r\n"
         "[Q3]\r\nm=牧场助手\r\n"
         "[Q4]\r\nm=偷菜精灵\r\n"
         "[Q5]\r\nm=钓鱼助手\r\n"
         "[Q6]\r\nm=餐厅助手\r\n"
         "[Q7]\r\nm=好友管家\r\n"
         "[Q8]\r\nm=挂机宝\r\n";
}

std::set<std::string> ToolPanelControls() {
  return {"标签13", "按钮2", "按钮3",  "按钮4", "按钮5",  "按钮6",       "按钮7",
          "按钮8",  "按钮9", "标签14", "标签2", "标签3",  "标签4",       "标签5",
          "标签6",  "标签7", "标签8",  "标签9", "标签10", "超级列表框1", "分组框1"};
}

std::set<std::string> ChromeControls() {
  return {"工具条_操作", "标签1", "编辑框_网址", "按钮_跳转", "高级选择夹_网页", "状态条"};
}

// ---------------------------------------------------------------------------
// WatchedRuntime

Window& WatchedRuntime::LoadStartWindow(const FormDef& form) {
  // The form is copied, so the caller's definition is left untouched. The original resize handler
  // is captured by value and still runs after the report; an empty one is skipped.
  FormDef watched = form;
  watched.events.resized = [this, layOut = form.events.resized] {
    Tell("resized");
    if (layOut) layOut();
  };
  return FakeRuntime::LoadStartWindow(watched);
}

void WatchedRuntime::ApplySkin(const std::string& path) {
  Tell("skin " + path);
  FakeRuntime::ApplySkin(path);
}

HttpResponse WatchedRuntime::HttpGet(const std::string& url) {
  Tell("get " + url);
  return FakeRuntime::HttpGet(url);
}

bool WatchedRuntime::WriteFile(const std::string& path, const std::string& bytes) {
  Tell("write " + path);
  return FakeRuntime::WriteFile(path, bytes);
}

std::vector<std::string> WatchedRuntime::CommandLineArguments() const {
  Tell("arguments");
  return FakeRuntime::CommandLineArguments();
}

std::string WatchedRuntime::ReadIni(const std::string& path, const std::string& section,
                                    const std::string& key) {
  Tell("ini " + path + " [" + section + "] " + key);
  return FakeRuntime::ReadIni(path, section, key);
}

// With onCall unset every report does nothing, so a test need not watch.
void WatchedRuntime::Tell(const std::string& call) const {
  if (onCall) onCall(call);
}

// ---------------------------------------------------------------------------
// MainWindowHarness

MainWindowHarness::MainWindowHarness() {
  // Both are set before Start, so the program's start-up fetches the server file from this site.
  runtime.siteAddress = kSite;
  runtime.SetHttpBody(kServerFileUrl, runtime.ToGbk(ServerFileText()));
}

void MainWindowHarness::Start() {
  // Pushed to the front so the first message answer during start-up is Cancel. The queue is
  // cleared after loading, so tests begin with no queued answers.
  runtime.messageAnswers.push_front(MessageAnswer::Cancel);
  InitGlobals(program);
  // Globals exist before the window loads, and the exit routine releases them when the runtime
  // runs its exit routines.
  runtime.AddExitRoutine([this] { ReleaseGlobals(program); });
  runtime.LoadStartWindow(MainWindowForm(program));
  runtime.messageAnswers.clear();
}

FakeWindow& MainWindowHarness::Main() { return runtime.WindowNamed("MainWindow"); }

FakeTabStrip& MainWindowHarness::Strip() { return Main().Fake<FakeTabStrip>("高级选择夹_网页"); }

FakeWebBrowser& MainWindowHarness::BrowserOfTab(int k) {
  return Main().Fake<FakeWebBrowser>(program.BrowserList.at(k));
}

FakeWebBrowser& MainWindowHarness::CurrentBrowser() {
  return Main().Fake<FakeWebBrowser>(program.CurrentBrowser);
}

std::string MainWindowHarness::AddressBox() { return Main().Any("编辑框_网址").Text(); }

void MainWindowHarness::Go(const std::string& address) {
  Main().Any("编辑框_网址").SetText(address);
  Main().Click("按钮_跳转");
}

std::vector<ControlRef> MainWindowHarness::TabBrowsers() {
  std::vector<ControlRef> refs = Main().RefsNamed("WebBrowser1");
  refs.erase(refs.begin());  // the template itself
  return refs;
}

std::set<std::string> MainWindowHarness::VisibleFormControls() {
  std::set<std::string> names;
  for (const ControlDef& def : Main().Form().controls) {
    if (Main().Any(def.name).Visible()) names.insert(def.name);
  }
  return names;
}

::testing::AssertionResult TabsPaired(MainWindowHarness& w) {
  const Program& p = w.program;
  const int tabs = w.Strip().Count();
  if (tabs != static_cast<int>(p.BrowserList.size())) {
    return ::testing::AssertionFailure()
           << tabs << " tabs but " << p.BrowserList.size() << " browsers in BrowserList";
  }
  // Both lists are sorted by control id, so the order is ignored. A browser listed twice, or one
  // left over, still makes the sorted vectors differ.
  std::vector<ControlRef> listed = p.BrowserList;
  std::vector<ControlRef> existing = w.TabBrowsers();
  auto byId = [](ControlRef a, ControlRef b) { return a.control < b.control; };
  std::sort(listed.begin(), listed.end(), byId);
  std::sort(existing.begin(), existing.end(), byId);
  if (listed != existing) {
    return ::testing::AssertionFailure()
           << "BrowserList and the copied browsers differ (a browser listed twice, "
              "left over or missing)";
  }
  // The range check comes before BrowserList is indexed with CurrentTab below.
  if (w.Strip().Current() != p.CurrentTab || p.CurrentTab < 0 || p.CurrentTab >= tabs) {
    return ::testing::AssertionFailure()
           << "strip's current tab " << w.Strip().Current() << ", CurrentTab " << p.CurrentTab;
  }
  if (p.BrowserList[p.CurrentTab] != p.CurrentBrowser) {
    return ::testing::AssertionFailure() << "CurrentBrowser is not the current tab's browser";
  }
  for (int k = 0; k < tabs; ++k) {
    // Only the current tab's browser may be visible; a mismatch names the tab and how it is wrong.
    if (w.BrowserOfTab(k).Visible() != (k == p.CurrentTab)) {
      return ::testing::AssertionFailure()
             << "browser of tab " << k << (k == p.CurrentTab ? " hidden" : " shown");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vel::browsertest
