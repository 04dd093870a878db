#include "friends/friend_directory.h"

#include <optional>

#include "browser/tabs.h"
#include "friends/desktop_link.h"
#include "friends/friend_links.h"
#include "friends/registration_window.h"

namespace vel {
namespace {

constexpr const char* kFieldNames[] = {"QQ号", "农场等级", "牧场等级", "加我要求"};

ReportList& FriendList(Program& p) { return p.mainWindow->Get<ReportList>("超级列表框1"); }

// The QQ number in column 0 of the selected row; none when no row is selected.
std::optional<std::string> SelectedQQ(Program& p) {
  ReportList& list = FriendList(p);
  const int row = list.SelectedRow();
  if (row == -1) return std::nullopt;
  return list.Cell(row, 0);
}

void OpenInBrowser(Program& p, const std::string& link) {
  p.mainWindow->Any("编辑框_网址").SetText(link);
  GoToAddress(p);
}

}  // namespace

// Only a complete download replaces the stored directory: a failed one keeps
// the file on disk and the list as they are.
void RefreshFriendDirectory(Program& p) {
  Runtime& rt = p.rt;
  const HttpResponse response = rt.HttpGet(p.FriendListUrl);
  if (!response.ok) return;
  p.FriendTable.reset();  // nothing of the old file stays open while it is replaced
  rt.WriteFile(rt.ProgramDirectory() + kFriendTableFile, response.body);
  p.FriendTable = rt.OpenRecordTable(rt.ProgramDirectory() + kFriendTableFile,
                                     kFriendTablePassword);
  FillFriendList(p);
}

void FillFriendList(Program& p) {
  ReportList& list = FriendList(p);
  list.Clear();
  if (!p.FriendTable) return;
  RecordTable& table = *p.FriendTable;
  const int count = table.RecordCount();
  for (int record = 1; record <= count; ++record) {
    table.GoTo(record);
    const int row = list.AppendRow();
    for (int column = 0; column < 4; ++column) {
      list.SetCell(row, column, table.Field(kFieldNames[column]));
    }
  }
}

void ShowFriendMenu(Program& p) { p.mainWindow->PopupMenu("右键菜单"); }

void AddSelectedFriend(Program& p) {
  const std::optional<std::string> qq = SelectedQQ(p);
  if (qq) HandLinkToDesktop(p, AddFriendLink(*qq));
}

void ChatWithSelected(Program& p) {
  const std::optional<std::string> qq = SelectedQQ(p);
  if (qq) OpenInBrowser(p, WebChatLink(*qq));
}

void OpenSelectedSpace(Program& p) {
  const std::optional<std::string> qq = SelectedQQ(p);
  if (qq) OpenInBrowser(p, PersonalSpaceLink(*qq));
}

void OpenRegistrationWindow(Program& p) { p.rt.ShowModal(RegistrationWindowForm(p.rt)); }

}  // namespace vel
