// 截取网页: the visible page of the current tab as a PNG in the user's
// pictures folder and on the clipboard.
#pragma once

#include <ctime>
#include <string>

#include "browser/program.h"

namespace vel {

// "截图_YYYYMMDD_HHMMSS.png" of a local time.
std::string ScreenshotFileName(const std::tm& local);

// Saves the picture, puts it on the clipboard and names the file in the
// status bar; a shot in the same second as an earlier one gets "_2", "_3"...
// so that none is overwritten. A failure is said in the status bar.
void SavePageScreenshot(Program& p);

}  // namespace vel
