/*
 * Builds and runs the modal 小号管理 window. Its list shows each account from the runtime's web
 * accounts with the number of main-window tabs in that account, and it is filled in the window's
 * created event. The 打开 and 删除 buttons act on the account in column 0 of the selected row. Opening
 * a tab closes the window only when the tab could be opened; deleting asks first and then refills
 * the list. The helpers look the window up by name each time and do nothing when it is not found.
 */
#include "browser/account_window.h"

#include "browser/accounts.h"

namespace vel {
namespace {

// Looked up by name on each call, not kept in a pointer, so a helper that runs after the window
// has closed gets null and returns early.
Window* AccountWindow(Program& p) { return p.rt.FindWindow(kAccountWindow); }

// The account of the chosen row; empty when none is chosen.
std::string ChosenAccount(Program& p) {
  Window* window = AccountWindow(p);
  if (window == nullptr) return {};
  ReportList& list = window->Get<ReportList>(kAccountList);
  const int row = list.SelectedRow();
  return row < 0 ? std::string() : list.Cell(row, 0);
}

// Counts the main window's tabs whose browser belongs to the account; two tabs of "小号1" and one
// main tab give 2 for "小号1".
int TabsOfAccount(Program& p, const std::string& account) {
  int count = 0;
  for (const ControlRef& ref : p.BrowserList) count += AccountOfBrowser(p, ref) == account ? 1 : 0;
  return count;
}

ControlDef ButtonDef(const char* name, Rect rect, const char* caption, std::function<void()> click) {
  ControlDef def = MakeControl(name, ControlKind::Button, rect, caption);
  def.events.click = std::move(click);
  return def;
}

}  // namespace

// Each lambda captures p by reference, so the Program must outlive the window.
FormDef AccountWindowForm(Program& p) {
  FormDef form;
  form.name = kAccountWindow;
  form.caption = "小号管理";
  form.rect = {0, 0, 330, 260};
  ControlDef list = MakeControl(kAccountList, ControlKind::ReportList, {8, 8, 220, 210});
  list.columns = {{"小号", 140}, {"标签数", 60}};
  form.controls.push_back(list);
  form.controls.push_back(
      ButtonDef("按钮_打开", {240, 8, 80, 26}, "打开", [&p] { OpenTabOfChosenAccount(p); }));
  form.controls.push_back(
      ButtonDef("按钮_删除", {240, 42, 80, 26}, "删除", [&p] { DeleteChosenAccount(p); }));
  form.controls.push_back(ButtonDef("按钮_关闭", {240, 192, 80, 26}, "关闭", [&p] {
    if (Window* window = AccountWindow(p)) window->Close();
  }));
  form.events.created = [&p] { FillAccountList(p); };
  return form;
}

void OpenAccountWindow(Program& p) { p.rt.ShowModal(AccountWindowForm(p)); }

void FillAccountList(Program& p) {
  Window* window = AccountWindow(p);
  if (window == nullptr) return;
  ReportList& list = window->Get<ReportList>(kAccountList);
  // Cleared first, so a refill after a deletion does not leave stale or duplicate rows.
  list.Clear();
  for (const std::string& account : p.rt.WebAccounts()) {
    const int row = list.AppendRow();
    list.SetCell(row, 0, account);
    list.SetCell(row, 1, std::to_string(TabsOfAccount(p, account)));
  }
}

void OpenTabOfChosenAccount(Program& p) {
  const std::string account = ChosenAccount(p);
  if (account.empty()) return;
  // On a refused name OpenTabInAccount has already shown its message; the window stays open so
  // another row can be chosen.
  if (OpenTabInAccount(p, account)) {
    if (Window* window = AccountWindow(p)) window->Close();
  }
}

void DeleteChosenAccount(Program& p) {
  const std::string account = ChosenAccount(p);
  if (account.empty()) return;
  const MessageAnswer answer = p.rt.MessageBox(
      "确定要删除小号“" + account + "”及其全部数据（登录、缓存）吗？它的标签将被关闭。",
      "小号管理", MessageIcon::Warning, MessageButtons::OkCancel);
  // Cancel, or anything other than Ok, leaves the account and its tabs untouched.
  if (answer != MessageAnswer::Ok) return;
  DeleteAccountAndData(p, account);
  // Refilled so the deleted account's row disappears and the tab counts match the tabs just
  // closed.
  FillAccountList(p);
}

}  // namespace vel
