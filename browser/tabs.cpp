/*
 * Keeps the tab strip, the list of browser controls and the current tab in step; every go clones
 * the template browser into a new tab, hides the others and navigates the new one. Strip tab k
 * belongs to element k of BrowserList, and CurrentTab and CurrentBrowser name the one shown.
 * SwitchTab follows the strip's selection, CloseTab removes both the tab and its browser, and the
 * browser event handlers update captions, hints, the status text and the address box, the last two
 * only for the current browser.
 */
#include "browser/tabs.h"

#include "browser/accounts.h"
#include "browser/address_text.h"
#include "browser/boss_key.h"
#include "browser/tab_marks.h"
#include "browser/title_caption.h"
#include "main_window/control_names.h"
#include "tools/tool_windows.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

constexpr const char* kSearchEngineHome = "https://www.baidu.com/";

TabStrip& Strip(Program& p) { return p.mainWindow->Get<TabStrip>(kTabStrip); }

WebBrowser* Browser(Program& p, ControlRef ref) { return p.mainWindow->Get<WebBrowser>(ref); }

// Refs whose control no longer exists are skipped.
void HideAllBrowsers(Program& p) {
  for (const ControlRef& ref : p.BrowserList) {
    if (Control* browser = p.mainWindow->Find(ref)) browser->SetVisible(false);
  }
}

std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  // Only spaces are trimmed, not tabs or line breaks, and text made only of spaces becomes empty.
  return text.substr(first, last - first + 1);
}

}  // namespace

void GoToAddress(Program& p) {
  const std::string address = TrimSpaces(p.mainWindow->Any(kAddressBox).Text());
  // An empty box, or one holding only spaces, opens nothing.
  if (address.empty()) return;
  OpenInNewTab(p, AddressToOpen(address));
}

void OnAddressKey(Program& p, int key, int /*modifiers*/) {
  if (key == kKeyEnter) GoToAddress(p);
}

void OpenInNewTab(Program& p, const std::string& address) {
  Window& w = *p.mainWindow;
  // The existing browsers are hidden first, so only the new clone ends up visible.
  HideAllBrowsers(p);
  const bool noBrowserYet = p.BrowserList.empty();
  // The account is taken before CurrentBrowser is replaced by the clone.
  const std::string account = AccountOfNewTab(p);
  p.CurrentBrowser = w.Clone(kTemplateBrowser);
  p.BrowserList.push_back(p.CurrentBrowser);
  WebBrowser& browser = *Browser(p, p.CurrentBrowser);
  browser.SetAccount(account);
  MuteWhileHidden(p, p.CurrentBrowser);
  // The clone copies the template's geometry, which LayOutMainWindow keeps fitted between the
  // strip and the status bar.
  browser.SetGeometry(w.Any(kTemplateBrowser).Geometry());
  browser.SetVisible(true);

  TabStrip& strip = Strip(p);
  // Tab 0 is free only while no browser owns it: the placeholder left by
  // start-up, or the tab left when the only tab was closed.
  if (noBrowserYet && strip.Count() > 0 && strip.Caption(0).empty()) {
    p.CurrentTab = 0;
    strip.SetCaption(0, "load..");
  } else {
    // Append's returned index becomes CurrentTab, and that tab is selected.
    p.CurrentTab = strip.Append("load..");
    strip.SetCurrent(p.CurrentTab);
  }
  strip.SetMarks(p.CurrentTab, MarksOfBrowser(browser));
  strip.SetHint(p.CurrentTab, TabHint(p, p.CurrentBrowser, ""));
  // An empty address, as passed for a page's new window, leaves the browser unnavigated.
  if (!address.empty()) browser.Navigate(address);
}

void SwitchTab(Program& p) {
  const int index = Strip(p).Current();
  // A selection with no browser behind it (the placeholder tabs at start-up)
  // changes nothing.
  if (index < 0 || index >= static_cast<int>(p.BrowserList.size())) return;
  // sameTab is true when the strip's selection is the tab already shown, as after OpenInNewTab
  // selects its own new tab.
  const bool sameTab = index == p.CurrentTab && p.BrowserList[index] == p.CurrentBrowser;
  p.CurrentTab = index;
  p.CurrentBrowser = p.BrowserList[index];
  HideAllBrowsers(p);
  if (Control* browser = p.mainWindow->Find(p.CurrentBrowser)) browser->SetVisible(true);
  // Another tab shown: the address box shows its page's address, so that
  // Enter opens that page and not the one of the tab left. The selection of
  // a tab just opened leaves the address that opened it.
  if (sameTab) return;
  if (WebBrowser* browser = Browser(p, p.CurrentBrowser)) {
    p.mainWindow->Any(kAddressBox).SetText(browser->Location());
  }
}

void CloseTab(Program& p, int index) {
  // Only the current tab is closed, and any other index is ignored.
  if (index != p.CurrentTab) return;
  if (p.CurrentTab < 0 || p.CurrentTab >= static_cast<int>(p.BrowserList.size())) return;
  p.mainWindow->Destroy(p.CurrentBrowser);
  p.BrowserList.erase(p.BrowserList.begin() + p.CurrentTab);
  TabStrip& strip = Strip(p);
  // With 3 tabs, closing tab 1 removes it and selects the new last tab, index 1. With one tab, tab
  // 0 is blanked so that OpenInNewTab reuses it as the free tab for a blank page.
  if (strip.Count() > 1) {
    strip.Remove(p.CurrentTab);
    strip.SetCurrent(strip.Count() - 1);
    SwitchTab(p);
  } else {
    strip.SetCaption(0, "");
    strip.SetHint(0, "");
    OpenInNewTab(p, "about:blank");
  }
}

// Buttons 0 to 3 act on the current browser and do nothing without one, 4 to 6 open modal tool
// windows, and 7 and 8 open fixed addresses.
void OnToolbarButton(Program& p, int index) {
  WebBrowser* current = Browser(p, p.CurrentBrowser);
  switch (index) {
    case 0: if (current) current->GoBack(); break;
    case 1: if (current) current->GoForward(); break;
    case 2: if (current) current->Stop(); break;
    case 3: if (current) current->Reload(); break;
    case 4: p.rt.ShowModal(CalendarWindowForm(p.rt)); break;
    case 5: p.rt.ShowModal(FontGeneratorWindowForm(p.rt)); break;
    case 6: p.rt.ShowModal(DefaultBrowserWindowForm(p.rt)); break;
    case 7: OpenAddress(p, p.rt.SiteAddress() + "/"); break;
    case 8: OpenAddress(p, kSearchEngineHome); break;
    default: break;
  }
}

void OnBrowserStatusText(Program& p, const std::string& text) {
  // Events from a background tab's browser never overwrite the status bar.
  if (p.rt.EventSource() != p.CurrentBrowser) return;
  p.mainWindow->Get<StatusBar>(kStatusBar).SetPartText(0, text);
}

void OnBrowserDownloadComplete(Program& p) {
  if (p.rt.EventSource() != p.CurrentBrowser) return;
  if (WebBrowser* browser = Browser(p, p.CurrentBrowser)) {
    p.mainWindow->Any(kAddressBox).SetText(browser->Location());
  }
}

void OnBrowserTitle(Program& p, const std::string& title) {
  const ControlRef source = p.rt.EventSource();
  TabStrip& strip = Strip(p);
  // The caption is cut to 16 GBK bytes, while the hint keeps the whole title.
  const std::string caption = CutToGbkBytes(p.rt, title, 16);
  for (std::size_t k = 0; k < p.BrowserList.size(); ++k) {
    if (p.BrowserList[k] != source || static_cast<int>(k) >= strip.Count()) continue;
    strip.SetCaption(static_cast<int>(k), caption);
    strip.SetHint(static_cast<int>(k), TabHint(p, source, title));
  }
}

void OnBrowserNewWindow(Program& p) {
  // The page that asked keeps its login in the window it opens.
  p.accountOfNextTab = AccountOfBrowser(p, p.rt.EventSource());
  OpenInNewTab(p, "");
}

}  // namespace vel
