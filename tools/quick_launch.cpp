/*
 * Keeps ten program shortcuts in 自定标签.ini beside the program, one section 按键N per entry with keys
 * 名字 and 路径, and ties them to QuickLaunchWindow's controls. LoadQuickLaunchCaptions fills the
 * buttons and editor boxes from the file at the small window size, ShowQuickLaunchEditor enlarges
 * the window, SaveQuickLaunch writes every entry back and closes, and StartQuickLaunchEntry
 * rereads one entry's path and starts it. Each call requires a QuickLaunchWindow to exist.
 */
#include "tools/quick_launch.h"

namespace vel {
namespace {

constexpr const char* kWindowName = "QuickLaunchWindow";

std::string QuickLaunchFile(Runtime& rt) { return rt.ProgramDirectory() + "\\自定标签.ini"; }

// Entry 3 is stored in section 按键3.
std::string Section(int entry) { return "按键" + std::to_string(entry); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAbsolute(const std::string& path) {
  // Trace: /usr/bin/x and D:\a.exe count as absolute; D:a.exe and a.exe do not.
  if (!path.empty() && path.front() == '/') return true;
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

}  // namespace

QuickLaunchEntryControls QuickLaunchControls(int entry) {
  // Name box, path box, "名称：" label and "软件路径：" label of entries 1 to 10.
  static constexpr int kNumbers[kQuickLaunchEntries][4] = {
      {1, 6, 1, 6},     {2, 7, 2, 7},     {3, 8, 4, 9},     {4, 9, 3, 8},     {5, 10, 5, 10},
      {21, 12, 21, 16}, {20, 13, 20, 15}, {19, 14, 19, 14}, {18, 15, 18, 13}, {17, 16, 17, 12},
  };
  // entry must be 1 to kQuickLaunchEntries; entry 3 reads row {3, 8, 4, 9}, giving 编辑框3, 编辑框8, 标签4
  // and 标签9.
  const int* n = kNumbers[entry - 1];
  return {"按钮" + std::to_string(entry), "编辑框" + std::to_string(n[0]),
          "编辑框" + std::to_string(n[1]), "标签" + std::to_string(n[2]),
          "标签" + std::to_string(n[3])};
}

std::string QuickLaunchCommandLine(const std::string& programDirectory, const std::string& path) {
  // A relative path is appended to the directory text as it stands, with no separator added.
  return IsAbsolute(path) ? path : programDirectory + path;
}

// The editor's boxes hold the file's names and paths before the editor is
// shown, so that a save keeps every entry the user did not change.
void LoadQuickLaunchCaptions(Runtime& rt) {
  Window& w = *rt.FindWindow(kWindowName);
  // The window is set to its smaller size; ShowQuickLaunchEditor later enlarges it to 632 by 400.
  w.Resize(288, 235);
  const std::string file = QuickLaunchFile(rt);
  for (int entry = 1; entry <= kQuickLaunchEntries; ++entry) {
    const QuickLaunchEntryControls controls = QuickLaunchControls(entry);
    const std::string name = rt.ReadIni(file, Section(entry), "名字");
    // The start button shows the same name as the editor's name box.
    w.Any(controls.startButton).SetText(name);
    w.Any(controls.nameBox).SetText(name);
    w.Any(controls.pathBox).SetText(rt.ReadIni(file, Section(entry), "路径"));
  }
}

void ShowQuickLaunchEditor(Runtime& rt) { rt.FindWindow(kWindowName)->Resize(632, 400); }

void SaveQuickLaunch(Runtime& rt) {
  Window& w = *rt.FindWindow(kWindowName);
  const std::string file = QuickLaunchFile(rt);
  for (int entry = 1; entry <= kQuickLaunchEntries; ++entry) {
    const QuickLaunchEntryControls controls = QuickLaunchControls(entry);
    // Every entry is written, changed or not, which is why the boxes must be loaded first.
    rt.WriteIni(file, Section(entry), "名字", w.Any(controls.nameBox).Text());
    rt.WriteIni(file, Section(entry), "路径", w.Any(controls.pathBox).Text());
  }
  rt.MessageBox("保存成功", "", MessageIcon::None, MessageButtons::Ok);
  w.Close();
}

void StartQuickLaunchEntry(Runtime& rt, int entry) {
  Window& w = *rt.FindWindow(kWindowName);
  Control& path = w.Any("编辑框11");
  // The path goes through 编辑框11, and the text read back from that box is what gets started.
  path.SetText(rt.ReadIni(QuickLaunchFile(rt), Section(entry), "路径"));
  rt.StartProgram(QuickLaunchCommandLine(rt.ProgramDirectory(), path.Text()));
  w.Close();
}

}  // namespace vel
