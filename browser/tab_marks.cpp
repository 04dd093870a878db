/*
 * Derives a tab's marks from its browser: a second account and its colour, muted or playing sound,
 * and timed reload. The marks are written on every strip tab whose BrowserList entry is that
 * browser, and the tab's hint joins the title with the account.
 */
#include "browser/tab_marks.h"

#include "browser/accounts.h"
#include "main_window/control_names.h"

namespace vel {

TabMarks MarksOfBrowser(WebBrowser& browser) {
  TabMarks marks;
  const std::string account = browser.Account();
  marks.account = !account.empty();
  if (marks.account) marks.accountColour = AccountColour(account);
  // Muted wins over audible, and a browser that is neither leaves sound as TabMarks starts it.
  if (browser.Muted()) marks.sound = TabSound::Muted;
  else if (browser.Audible()) marks.sound = TabSound::Playing;
  marks.timedReload = browser.ReloadInterval() > 0;
  return marks;
}

void ShowTabMarks(Program& p, ControlRef browser) {
  WebBrowser* control = p.mainWindow->Get<WebBrowser>(browser);
  if (control == nullptr) return;
  const TabMarks marks = MarksOfBrowser(*control);
  TabStrip& strip = p.mainWindow->Get<TabStrip>(main_window::kTabStrip);
  for (std::size_t k = 0; k < p.BrowserList.size(); ++k) {
    // Indices past the strip's count are skipped, so a BrowserList longer than the strip never
    // addresses a missing tab.
    if (p.BrowserList[k] != browser || static_cast<int>(k) >= strip.Count()) continue;
    strip.SetMarks(static_cast<int>(k), marks);
  }
}

std::string TabHint(Program& p, ControlRef browser, const std::string& title) {
  const std::string account = AccountOfBrowser(p, browser);
  if (account.empty()) return title;
  return title + "（小号：" + account + "）";
}

void OnBrowserSoundChanged(Program& p) { ShowTabMarks(p, p.rt.EventSource()); }

}  // namespace vel
