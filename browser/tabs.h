// Browser tabs: every go opens the address in a new tab.
#pragma once

#include "browser/program.h"

namespace vel {

void GoToAddress(Program& p);
void OnAddressKey(Program& p, int key, int modifiers);
void OpenInNewTab(Program& p, const std::string& address);
void SwitchTab(Program& p);
void CloseTab(Program& p, int index);
void OnToolbarButton(Program& p, int index);

void OnBrowserStatusText(Program& p, const std::string& text);
void OnBrowserDownloadComplete(Program& p);
void OnBrowserTitle(Program& p, const std::string& title);
void OnBrowserNewWindow(Program& p);

}  // namespace vel
