#include "friends/friend_directory.h"

#include <optional>

#include "friends/desktop_link.h"
#include "friends/friend_links.h"
#include "friends/registration_window.h"
#include "main_window/control_names.h"

namespace vel {

using main_window::Context;

namespace {

// Strings made once: the fill looks each one up for every record.
const std::string kFieldNames[] = {"QQ号", "农场等级", "牧场等级", "加我要求"};

ReportList& FriendList(Context& m) {
  return m.mainWindow->Get<ReportList>(main_window::kFriendList);
}

// The QQ number in column 0 of the selected row; none when no row is selected.
std::optional<std::string> SelectedQQ(Context& m) {
  ReportList& list = FriendList(m);
  const int row = list.SelectedRow();
  if (row == -1) return std::nullopt;
  return list.Cell(row, 0);
}

}  // namespace

// Only a complete download replaces the stored directory: a failed one keeps
// the file on disk and the list as they are.
void RefreshFriendDirectory(Context& m, FriendDirectory& d) {
  Runtime& rt = m.rt;
  const HttpResponse response = rt.HttpGet(d.FriendListUrl);
  if (!response.ok) return;
  d.FriendTable.reset();  // nothing of the old file stays open while it is replaced
  rt.WriteFile(rt.ProgramDirectory() + kFriendTableFile, response.body);
  d.FriendTable = rt.OpenRecordTable(rt.ProgramDirectory() + kFriendTableFile,
                                     kFriendTablePassword);
  FillFriendList(m, d);
}

void FillFriendList(Context& m, FriendDirectory& d) {
  ReportList& list = FriendList(m);
  list.Clear();
  if (!d.FriendTable) return;
  RecordTable& table = *d.FriendTable;
  const int count = table.RecordCount();
  for (int record = 1; record <= count; ++record) {
    table.GoTo(record);
    const int row = list.AppendRow();
    for (int column = 0; column < 4; ++column) {
      list.SetCell(row, column, table.Field(kFieldNames[column]));
    }
  }
}

void ShowFriendMenu(Context& m) { m.mainWindow->PopupMenu(main_window::kFriendMenu); }

void AddSelectedFriend(Context& m) {
  const std::optional<std::string> qq = SelectedQQ(m);
  if (qq) HandLinkToDesktop(m, AddFriendLink(*qq));
}

void ChatWithSelected(Context& m) {
  const std::optional<std::string> qq = SelectedQQ(m);
  if (qq) main_window::OpenAddress(m, WebChatLink(*qq));
}

void OpenSelectedSpace(Context& m) {
  const std::optional<std::string> qq = SelectedQQ(m);
  if (qq) main_window::OpenAddress(m, PersonalSpaceLink(*qq));
}

void OpenRegistrationWindow(Runtime& rt) { rt.ShowModal(RegistrationWindowForm(rt)); }

}  // namespace vel
