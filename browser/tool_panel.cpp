#include "browser/tool_panel.h"

namespace vel {
namespace {

// The panel's controls in the order in which they are hidden and shown.
void SetToolPanelVisible(Window& w, bool visible) {
  w.Any("标签13").SetVisible(visible);
  for (int n = 2; n <= 9; ++n) w.Any("按钮" + std::to_string(n)).SetVisible(visible);
  w.Any("标签14").SetVisible(visible);
  w.Any("按钮11").SetVisible(!visible);
  for (int n = 2; n <= 10; ++n) w.Any("标签" + std::to_string(n)).SetVisible(visible);
  w.Any("超级列表框1").SetVisible(visible);
  w.Any("分组框1").SetVisible(visible);
}

}  // namespace

void LayOutMainWindow(Program& p) {
  if (p.mainWindow == nullptr) return;
  Window& w = *p.mainWindow;
  const int width = w.ClientWidth();
  Control& toolbar = w.Any("工具条_操作");
  Control& strip = w.Any("高级选择夹_网页");
  Control& status = w.Any("状态条");
  Control& templateBrowser = w.Any("WebBrowser1");
  Control& go = w.Any("按钮_跳转");
  Control& address = w.Any("编辑框_网址");

  toolbar.SetWidth(width);
  strip.SetWidth(width);
  const int browserTop = strip.Top() + strip.Height();
  templateBrowser.SetGeometry({0, browserTop, width, status.Top() - browserTop});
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
