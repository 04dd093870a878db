/*
 * Builds MainWindow's shortcut list from three groups: tab keys, address-box keys and page keys.
 * Each entry binds a key and a modifier set to the routine that the matching button or gesture
 * runs. Tab selection goes through SelectTab, which sets the strip's current index and then calls
 * SwitchTab itself, so the shown browser follows even when the strip raises no change event.
 */
#include "browser/tab_keys.h"

#include "browser/tabs.h"
#include "main_window/control_names.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

// The toolbar's buttons that keys stand for.
constexpr int kBackButton = 0;
constexpr int kForwardButton = 1;
// These indices are cases of OnToolbarButton: 0 goes back, 1 goes forward and 3 reloads.
constexpr int kReloadButton = 3;

void SelectTab(Program& p, int index) {
  p.mainWindow->Get<TabStrip>(kTabStrip).SetCurrent(index);
  SwitchTab(p);  // whether or not the strip raised its change event
}

void AddTabKeys(Program& p, std::vector<ShortcutDef>& keys) {
  keys.push_back({'T', kModifierControl, [&p] { OpenBlankTab(p); }});
  keys.push_back({'W', kModifierControl, [&p] { CloseCurrentTab(p); }});
  keys.push_back({kKeyF4, kModifierControl, [&p] { CloseCurrentTab(p); }});
  keys.push_back({kKeyTab, kModifierControl, [&p] { SelectNeighbourTab(p, 1); }});
  keys.push_back({kKeyTab, kModifierControl | kModifierShift, [&p] { SelectNeighbourTab(p, -1); }});
  // '0' + number gives the character codes '1' to '9'.
  for (int number = 1; number <= 9; ++number) {
    keys.push_back(
        {'0' + number, kModifierControl, [&p, number] { SelectTabByNumber(p, number); }});
  }
}

void AddAddressKeys(Program& p, std::vector<ShortcutDef>& keys) {
  keys.push_back({'L', kModifierControl, [&p] { SelectAddressText(p); }});
  keys.push_back({kKeyF6, 0, [&p] { SelectAddressText(p); }});
  keys.push_back({'D', kModifierAlt, [&p] { SelectAddressText(p); }});
}

void AddPageKeys(Program& p, std::vector<ShortcutDef>& keys) {
  // button makes a separate handler for each index, and each handler captures p by reference.
  const auto button = [&p](int index) { return [&p, index] { OnToolbarButton(p, index); }; };
  keys.push_back({kKeyF5, 0, button(kReloadButton)});
  keys.push_back({'R', kModifierControl, button(kReloadButton)});
  keys.push_back({kKeyLeft, kModifierAlt, button(kBackButton)});
  keys.push_back({kKeyRight, kModifierAlt, button(kForwardButton)});
}

}  // namespace

void OpenBlankTab(Program& p) {
  // The address box is emptied and selected after the tab opens, so the user types the new address
  // straight away.
  OpenInNewTab(p, "about:blank");
  EditBox& address = p.mainWindow->Get<EditBox>(kAddressBox);
  address.SetText("");
  address.SelectAllText();
}

void CloseCurrentTab(Program& p) { CloseTab(p, p.CurrentTab); }

void SelectNeighbourTab(Program& p, int step) {
  const int count = static_cast<int>(p.BrowserList.size());
  if (count == 0) return;
  // Adding count before the second modulo keeps the result non-negative: with 3 tabs, current tab
  // 0 and step -1, (-1 % 3 + 3) % 3 = 2, the last tab.
  SelectTab(p, ((p.CurrentTab + step) % count + count) % count);
}

void SelectTabByNumber(Program& p, int number) {
  const int count = static_cast<int>(p.BrowserList.size());
  // With 4 tabs, number 9 gives index 3 and number 6 gives index 5, which is ignored; with no
  // tabs, number 9 gives -1 and is ignored too.
  const int index = number == 9 ? count - 1 : number - 1;
  if (index < 0 || index >= count) return;
  SelectTab(p, index);
}

void SelectAddressText(Program& p) { p.mainWindow->Get<EditBox>(kAddressBox).SelectAllText(); }

std::vector<ShortcutDef> MainWindowShortcuts(Program& p) {
  std::vector<ShortcutDef> keys;
  AddTabKeys(p, keys);
  AddAddressKeys(p, keys);
  AddPageKeys(p, keys);
  return keys;
}

}  // namespace vel
