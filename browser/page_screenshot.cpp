/*
 * Captures the current tab's browser as a picture, saves it as a PNG in the pictures special
 * folder under a name built from the local time, copies it to the clipboard and reports the result
 * in the status bar's first part. FreeScreenshotPath tries the plain name first and then numbered
 * names until it finds one that no file has.
 */
#include "browser/page_screenshot.h"

#include <cstdio>

#include "main_window/control_names.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

constexpr int kMostShotsInOneSecond = 100;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // std::localtime returns null when it cannot convert the time, and local then keeps its
  // value-initialised fields.
  if (const std::tm* converted = std::localtime(&now)) local = *converted;
  return local;
}

// The first name of the shot that no file has yet; empty when there is none.
std::string FreeScreenshotPath(Runtime& rt, const std::string& folder, const std::tm& local) {
  std::string name = ScreenshotFileName(local);
  // The last four characters are always the ".png" that ScreenshotFileName appends, so for a name
  // "X.png" the stem is "X" and n = 2 gives "X_2.png".
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1; n <= kMostShotsInOneSecond; ++n) {
    const std::string path = folder + "/" + (n == 1 ? name : stem + "_" + std::to_string(n) + ".png");
    if (!rt.FileExists(path)) return path;
  }
  // When all 100 names are taken, the empty path makes SavePageScreenshot report a failure.
  return {};
}

void Say(Program& p, const std::string& text) {
  p.mainWindow->Get<StatusBar>(kStatusBar).SetPartText(0, text);
}

}  // namespace

std::string ScreenshotFileName(const std::tm& local) {
  char stamp[80];
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return std::string("截图_") + stamp + ".png";
}

void SavePageScreenshot(Program& p) {
  WebBrowser* browser = p.mainWindow->Get<WebBrowser>(p.CurrentBrowser);
  if (browser == nullptr) return;
  const Picture picture = p.rt.CapturePicture(*browser);
  const std::string folder = p.rt.SpecialFolder(kSpecialFolderMyPictures);
  // An empty folder skips the name search, so the path stays empty and counts as a failure.
  const std::string path = folder.empty() ? std::string() : FreeScreenshotPath(p.rt, folder, LocalNow());
  // A zero-size picture, no free name and a failed save all give the same message, and only a
  // saved picture reaches the clipboard.
  if (picture.width <= 0 || picture.height <= 0 || path.empty() ||
      !p.rt.SavePicturePng(picture, path)) {
    Say(p, "截图失败：未能保存图片");
    return;
  }
  p.rt.CopyPictureToClipboard(picture);
  Say(p, "截图已保存：" + path);
}

}  // namespace vel
