// The friend directory of the tool panel: the player list 超级列表框1, its
// refresh from the maker's site and its right-click menu "右键菜单".
#pragma once

#include <memory>
#include <string>

#include "main_window/main_window.h"
#include "runtime/runtime_services.h"

namespace vel {

// The record table file beside the program, and the password it is opened with.
inline constexpr const char* kFriendTableFile = "/qqzhe.edb";
inline constexpr const char* kFriendTablePassword = "6183";

struct FriendDirectory {
  std::string FriendListUrl;
  // The directory opened by the last refresh; none before the first.
  std::unique_ptr<RecordTable> FriendTable;
};

// 标签13 "刷新": downloads the directory, stores it, opens it and fills the list.
void RefreshFriendDirectory(main_window::Context& m, FriendDirectory& d);
// Refills 超级列表框1 from the current record table, in record order.
void FillFriendList(main_window::Context& m, FriendDirectory& d);
// 超级列表框1's right button: pops up "右键菜单" at the mouse.
void ShowFriendMenu(main_window::Context& m);

// The items of "右键菜单". The first three act on the selected row and do
// nothing when no row is selected.
void AddSelectedFriend(main_window::Context& m);
void ChatWithSelected(main_window::Context& m);
void OpenSelectedSpace(main_window::Context& m);
void OpenRegistrationWindow(Runtime& rt);

}  // namespace vel
