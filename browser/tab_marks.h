// What a tab shows of its browser besides the page's title: the colour mark
// and hint of its second account, its sound, its timed reload.
#pragma once

#include <string>

#include "browser/program.h"

namespace vel {

// The marks of the browser's state, as the tab shows them.
TabMarks MarksOfBrowser(WebBrowser& browser);
// Shows the marks on every tab of the browser.
void ShowTabMarks(Program& p, ControlRef browser);
// The hint of a tab: the page's whole title, and the account when it is a
// second one.
std::string TabHint(Program& p, ControlRef browser, const std::string& title);

// A browser's page started or stopped sounding, or was muted.
void OnBrowserSoundChanged(Program& p);

}  // namespace vel
