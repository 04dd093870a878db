// The friend directory of the tool panel: the player list 超级列表框1, its
// refresh from the maker's site and its right-click menu "右键菜单".
#pragma once

#include "browser/program.h"

namespace vel {

// The record table file beside the program, and the password it is opened with.
inline constexpr const char* kFriendTableFile = "/qqzhe.edb";
inline constexpr const char* kFriendTablePassword = "6183";

// 标签13 "刷新": downloads the directory, stores it, opens it and fills the list.
void RefreshFriendDirectory(Program& p);
// Refills 超级列表框1 from the current record table, in record order.
void FillFriendList(Program& p);
// 超级列表框1's right button: pops up "右键菜单" at the mouse.
void ShowFriendMenu(Program& p);

// The items of "右键菜单". The first three act on the selected row and do
// nothing when no row is selected.
void AddSelectedFriend(Program& p);
void ChatWithSelected(Program& p);
void OpenSelectedSpace(Program& p);
void OpenRegistrationWindow(Program& p);

}  // namespace vel
