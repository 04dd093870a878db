#include "browser/main_window_startup.h"

#include "browser/tabs.h"
#include "browser/tool_panel.h"
#include "handoff/handoff_channel.h"
#include "plugins/server_ini.h"

namespace vel {

// The start-up sequence; every step waits for the one before, and none of
// them reports a failure.
void OnMainWindowCreated(Program& p) {
  Runtime& rt = p.rt;
  p.mainWindow = rt.FindWindow("MainWindow");
  Window& w = *p.mainWindow;
  const std::string dir = rt.ProgramDirectory();

  rt.ApplySkin(dir + "/skin.she");                                // 1
  FetchServerIni(p);                                              // 2 and 4
  p.FriendListUrl = rt.SiteAddress() + "/999/user.txt";           // 3
  w.SetTitle(kMainWindowTitle);                                   // 5
  w.Maximize();                                                   // 6: runs LayOutMainWindow
  w.Get<TabStrip>("高级选择夹_网页").Remove(0);                   // 7

  const std::vector<std::string> arguments = rt.CommandLineArguments();  // 8
  if (!arguments.empty()) w.Any("编辑框_网址").SetText(arguments.front());
  GoToAddress(p);                                                 // 9

  SubclassMainWindow(p);                                          // 10
  RegisterHandoffChannel(p, kMainWindowTitle, &ReceiveHandOff);  // 11

  w.Any("编辑框1").SetText(rt.ReadIni(dir + "\\启动配置.ini", "配置", "启动"));  // 12
  ApplyToolCaptions(p);                                           // 13
  if (w.Any("编辑框1").Text() == "1") HideToolPanel(p);           // 14
  CheckForNewVersion(p);                                          // 15
}                                                                 // 16: the list is freed here

void ReceiveHandOff(Program& p) {
  // The payload is GBK text up to its first zero byte.
  const std::string address = p.rt.FromGbk(FindHandOffData(p, kMainWindowTitle));
  p.mainWindow->Any("编辑框_网址").SetText(address);
  GoToAddress(p);
}

}  // namespace vel
