#include "browser/main_window_startup.h"

#include "browser/tabs.h"
#include "browser/tool_panel.h"
#include "handoff/handoff_channel.h"
#include "main_window/control_names.h"
#include "plugins/server_ini.h"

namespace vel {

using namespace main_window;  // the shared control names

// The start-up sequence; every step waits for the one before, and none of
// them reports a failure.
void OnMainWindowCreated(Program& p) {
  Runtime& rt = p.rt;
  p.mainWindow = rt.FindWindow(kWindowName);
  Window& w = *p.mainWindow;
  const std::string dir = rt.ProgramDirectory();

  rt.ApplySkin(dir + "/skin.she");                                // 1
  p.ServerFileFetched = FetchServerIni(p);                        // 2 and 4
  p.friends.FriendListUrl = rt.SiteAddress() + "/999/user.txt";   // 3
  w.SetTitle(kMainWindowTitle);                                   // 5
  w.Maximize();                                                   // 6: runs LayOutMainWindow
  w.Get<TabStrip>(kTabStrip).Remove(0);                           // 7

  const std::vector<std::string> arguments = rt.CommandLineArguments();  // 8
  if (!arguments.empty()) w.Any(kAddressBox).SetText(arguments.front());
  GoToAddress(p);                                                 // 9

  SubclassMainWindow(p.handoff);                                  // 10
  RegisterHandoffChannel(p.handoff, kMainWindowTitle, &ReceiveHandOff);  // 11

  w.Any(kStartOptionBox).SetText(rt.ReadIni(dir + "\\启动配置.ini", "配置", "启动"));  // 12
  ApplyToolCaptions(p);                                           // 13
  if (w.Any(kStartOptionBox).Text() == "1") HideToolPanel(p);     // 14
  CheckForNewVersion(p, p.ServerFileFetched);                     // 15
}                                                                 // 16: the list is freed here

void ReceiveHandOff(HandoffReceiver& r) {
  // Another program's address opens in the main account, whichever tab is
  // current; the receiver belongs to the Program.
  static_cast<Program&>(r.main).accountOfNextTab = std::string();
  // The payload is GBK text up to its first zero byte.
  OpenAddress(r.main, r.main.rt.FromGbk(FindHandOffData(r, kMainWindowTitle)));
  static_cast<Program&>(r.main).accountOfNextTab.reset();
}

}  // namespace vel
