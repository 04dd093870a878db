// 小号管理: the second accounts in a list, a tab opened in the one chosen,
// or the chosen one deleted with its data after a confirmation.
#pragma once

#include "browser/program.h"

namespace vel {

inline constexpr const char* kAccountWindow = "AccountWindow";
inline constexpr const char* kAccountList = "超级列表框_小号";

FormDef AccountWindowForm(Program& p);
void OpenAccountWindow(Program& p);

// The window's routines.
void FillAccountList(Program& p);
void OpenTabOfChosenAccount(Program& p);
void DeleteChosenAccount(Program& p);

}  // namespace vel
