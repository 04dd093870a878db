/*
 * Ties tabs to second accounts. It picks the account a new tab takes, gives each account a fixed
 * mark colour, proposes a free default name, and creates and deletes accounts through the runtime.
 * OpenTabInAccount sets p.accountOfNextTab only around OpenAddress, so the tab opened there reads
 * it through AccountOfNewTab and later tabs do not. Deleting an account first closes its tabs one
 * by one, newest first, and only then removes its data.
 */
#include "browser/accounts.h"

#include <algorithm>
#include <array>

#include "browser/tabs.h"
#include "main_window/control_names.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

// Colours that tell tabs apart at a glance, none of them grey.
constexpr std::array<std::uint32_t, 8> kAccountColours = {
    0xE53935, 0x1E88E5, 0x43A047, 0xFB8C00, 0x8E24AA, 0x00ACC1, 0xD81B60, 0x6D4C41};

// Only ASCII spaces are trimmed: "  a b " gives "a b", and all spaces gives "".
std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Tabs are closed as the user closes them: made current, then closed.
void CloseTabsOfAccount(Program& p, const std::string& account) {
  TabStrip& strip = p.mainWindow->Get<TabStrip>(kTabStrip);
  // Walks from the last tab down, so closing tab k does not shift the indexes still to be visited.
  // The bound check skips k if the list has already shrunk below it.
  for (int k = static_cast<int>(p.BrowserList.size()) - 1; k >= 0; --k) {
    if (k >= static_cast<int>(p.BrowserList.size())) continue;
    if (AccountOfBrowser(p, p.BrowserList[k]) != account) continue;
    strip.SetCurrent(k);
    SwitchTab(p);
    CloseTab(p, k);
  }
}

}  // namespace

std::string AccountOfBrowser(Program& p, ControlRef browser) {
  if (p.mainWindow == nullptr) return {};
  WebBrowser* control = p.mainWindow->Get<WebBrowser>(browser);
  return control ? control->Account() : std::string();
}

std::string AccountOfNewTab(Program& p) {
  // The one-shot account is used up by the first tab that asks for it.
  if (p.accountOfNextTab) {
    std::string account = *p.accountOfNextTab;
    p.accountOfNextTab.reset();
    return account;
  }
  return AccountOfBrowser(p, p.CurrentBrowser);
}

std::uint32_t AccountColour(const std::string& account) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the name's bytes
  for (unsigned char c : account) hash = (hash ^ c) * 16777619u;
  // The hash is taken modulo 8 to pick one of the colours, so a name gets the same colour at every
  // start; two names may share one.
  return kAccountColours[hash % kAccountColours.size()];
}

std::string DefaultAccountName(Runtime& rt) {
  const std::vector<std::string> accounts = rt.WebAccounts();
  // Ends because the account list is finite; with 小号1 and 小号3 taken, it gives 小号2.
  for (int n = 1;; ++n) {
    std::string name = "小号" + std::to_string(n);
    if (std::find(accounts.begin(), accounts.end(), name) == accounts.end()) return name;
  }
}

void NewAccountTab(Program& p) {
  const std::optional<std::string> answer =
      p.rt.AskText("新建小号标签", "小号名称：", DefaultAccountName(p.rt));
  if (!answer) return;
  const std::string name = TrimSpaces(*answer);
  if (name.empty()) return;
  OpenTabInAccount(p, name);
}

bool OpenTabInAccount(Program& p, const std::string& account) {
  if (!p.rt.CreateWebAccount(account)) {
    p.rt.MessageBox("小号名称不能为空，不能含有 / \\ : * ? \" < > | 或 ..，且最多32个字。",
                    "新建小号标签", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  // Set only while OpenAddress runs, so the tab it opens takes this account.
  p.accountOfNextTab = account;
  OpenAddress(p, p.rt.SiteAddress() + "/");
  p.accountOfNextTab.reset();  // also when the address box was empty
  return true;
}

bool DeleteAccountAndData(Program& p, const std::string& account) {
  if (account.empty()) return false;
  CloseTabsOfAccount(p, account);
  // The tabs are already closed by now, so they stay closed even when removing the data fails.
  if (p.rt.DeleteWebAccount(account)) return true;
  p.rt.MessageBox("小号“" + account + "”的数据未能全部删除。", "小号管理",
                  MessageIcon::Error, MessageButtons::Ok);
  return false;
}

}  // namespace vel
