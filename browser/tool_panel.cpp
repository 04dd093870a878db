/*
 * Lays out MainWindow's controls to its client width and shows or hides the tool panel's controls
 * as a group. The template browser's geometry is computed first and then copied to every tab's
 * browser, so the open tabs and the clones made later all share one size.
 */
#include "browser/tool_panel.h"

#include "main_window/control_names.h"

namespace vel {
namespace {

using namespace main_window;  // the shared control names

// The panel's controls in the order in which they are hidden and shown.
void SetToolPanelVisible(Window& w, bool visible) {
  w.Any(kRefreshLabel).SetVisible(visible);
  for (int n = 2; n <= 9; ++n) w.Any("按钮" + std::to_string(n)).SetVisible(visible);
  w.Any(kHideLabel).SetVisible(visible);
  // The show-panel button is visible exactly when the rest of the panel is hidden.
  w.Any(kShowPanelButton).SetVisible(!visible);
  for (int n = 2; n <= 10; ++n) w.Any("标签" + std::to_string(n)).SetVisible(visible);
  w.Any(kFriendList).SetVisible(visible);
  w.Any(kToolPanel).SetVisible(visible);
}

}  // namespace

void LayOutMainWindow(Program& p) {
  // Nothing is laid out until the main window is known.
  if (p.mainWindow == nullptr) return;
  Window& w = *p.mainWindow;
  const int width = w.ClientWidth();
  Control& toolbar = w.Any(kToolbar);
  Control& strip = w.Any(kTabStrip);
  Control& status = w.Any(kStatusBar);
  Control& templateBrowser = w.Any(kTemplateBrowser);
  Control& go = w.Any(kGoButton);
  Control& address = w.Any(kAddressBox);

  toolbar.SetWidth(width);
  strip.SetWidth(width);
  // The browser area runs from the strip's bottom to the status bar's top: a strip at top 30 with
  // height 24 and a status bar at top 500 give top 54 and height 446.
  const int browserTop = strip.Top() + strip.Height();
  templateBrowser.SetGeometry({0, browserTop, width, status.Top() - browserTop});
  // The go button sits 8 pixels from the right edge, and the address box ends 5 pixels before the
  // go button.
  go.SetLeft(width - go.Width() - 8);
  address.SetWidth(go.Left() - address.Left() - 5);

  const Rect browserRect = templateBrowser.Geometry();
  for (const ControlRef& ref : p.BrowserList) {
    if (Control* browser = w.Find(ref)) browser->SetGeometry(browserRect);
  }
}

void HideToolPanel(Program& p) { SetToolPanelVisible(*p.mainWindow, false); }

void ShowToolPanel(Program& p) { SetToolPanelVisible(*p.mainWindow, true); }

}  // namespace vel
