// Second-account tabs (小号标签): tabs whose pages keep the cookies, storage
// and cache of an account of their own, so that one game can be played with
// two logins side by side. A new tab takes the account of the tab current
// when it opens.
#pragma once

#include <cstdint>
#include <string>

#include "browser/program.h"

namespace vel {

// The account the tab about to open takes: the one asked for once by
// accountOfNextTab, else the current tab's ("" is the main account).
std::string AccountOfNewTab(Program& p);
// The account of a tab's browser; "" for the main one or no browser.
std::string AccountOfBrowser(Program& p, ControlRef browser);

// The colour of an account's mark, the same at every start.
std::uint32_t AccountColour(const std::string& account);

// "小号1", "小号2", ...: the first that no account has yet.
std::string DefaultAccountName(Runtime& rt);

// 新建小号标签: asks for the account's name and opens the home page in a
// tab of that account.
void NewAccountTab(Program& p);
// Opens the home page in a new tab of the account (made when missing);
// false, with a message, for a name the runtime refuses.
bool OpenTabInAccount(Program& p, const std::string& account);
// Closes the account's tabs, then removes the account with its data; false,
// with a message, when it could not be removed.
bool DeleteAccountAndData(Program& p, const std::string& account);

}  // namespace vel
