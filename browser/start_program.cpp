/*
 * Runs the program. It resets the shared state, registers that state's release as an exit routine,
 * loads the main window form, sets up the boss key and then runs the message loop.
 */
#include "browser/start_program.h"

#include "browser/boss_key.h"
#include "browser/main_window_form.h"

namespace vel {

void InitGlobals(Program& p) {
  p.mainWindow = nullptr;
  p.BrowserList.clear();
  p.CurrentBrowser = ControlRef{};
  p.CurrentTab = 0;
  p.friends.FriendListUrl.clear();
  CreateDownloadMechanism(p.rt, p.download);
}

void ReleaseGlobals(Program& p) {
  p.BrowserList.clear();
  p.friends.FriendListUrl.clear();
  p.handoff.HandoffRegistry = HandoffChannelTable{};
  p.friends.FriendTable.reset();
  ReleaseDownloadMechanism(p.download);
}

void StartProgram(Runtime& rt) {
  Program p(rt);
  InitGlobals(p);
  rt.AddExitRoutine([&p] { ReleaseGlobals(p); });
  rt.LoadStartWindow(MainWindowForm(p));
  SetUpBossKey(p);
  rt.RunMessageLoop();
}

}  // namespace vel
