#include "updater/main_program_install.h"

#include <cstdint>
#include <optional>

#include "download/maker_site.h"

namespace vel {
namespace {

constexpr int kPauseBeforeStartMs = 3000;

// How the new build took the main program's name.
enum class Placement {
  Refused,    // nothing changed: the download was not a whole program, or the
              // file system refused
  Exchanged,  // the previous main program now lies under "vel.exe"
  Moved,      // there was no main program before
};

// The service reports event 4 only for a whole body; an empty file, one of
// another size than the announced total, or one that is no program is still
// refused here, so that no broken build is ever installed.
bool IsWholeProgram(Runtime& rt, const std::string& path, double announcedBytes) {
  const std::optional<std::string> bytes = rt.ReadFile(path);
  if (!bytes || bytes->empty()) return false;
  if (announcedBytes > 0 && static_cast<double>(bytes->size()) != announcedBytes) return false;
  return LooksLikeProgram(*bytes);
}

Placement PutNewBuildInPlace(Updater& u) {
  Runtime& rt = u.rt;
  const std::string newBuild = NewBuildPath(rt), mainProgram = MainProgramPath(rt);
  if (!IsWholeProgram(rt, newBuild, u.download.TotalBytes)) return Placement::Refused;
  if (!rt.MakeExecutable(newBuild)) return Placement::Refused;
  if (rt.FileExists(mainProgram)) {
    return rt.ExchangeFiles(newBuild, mainProgram) ? Placement::Exchanged : Placement::Refused;
  }
  return rt.MoveFile(newBuild, mainProgram) ? Placement::Moved : Placement::Refused;
}

// After a failed start: the previous main program takes its name back, and
// the build that did not start goes.
void PutPreviousBack(Runtime& rt, Placement placement) {
  if (placement != Placement::Exchanged) return;
  if (rt.ExchangeFiles(NewBuildPath(rt), MainProgramPath(rt))) rt.DeleteFile(NewBuildPath(rt));
}

void CloseUpdaterWindow(Runtime& rt) {
  if (Window* window = rt.FindWindow(kUpdaterWindowName)) window->Close();
}

void ShowUpdateFailed(Runtime& rt) {
  rt.MessageBox(UpdateFailedText(rt.SiteAddress()), "", MessageIcon::None, MessageButtons::Ok);
}

void EndWithFailure(Runtime& rt) {
  ShowUpdateFailed(rt);
  CloseUpdaterWindow(rt);
}

}  // namespace

std::string NewBuildPath(Runtime& rt) { return rt.ProgramDirectory() + "/vel.exe"; }

std::string MainProgramPath(Runtime& rt) { return rt.ProgramDirectory() + "/Lumora浏览器.exe"; }

bool LooksLikeProgram(const std::string& bytes) {
  return bytes.starts_with(
             "\x7F"
             "ELF") ||
         bytes.starts_with("#!") || bytes.starts_with("MZ");
}

std::string UpdateFailedText(const std::string& siteAddress) {
  return "更新失败，点击FTP.exe尝试！或到" + SiteHostName(siteAddress) + "重新下载";
}

// A build that was refused is deleted; the next run would delete it anyway.
// The previous main program, put aside under "vel.exe", goes only once the
// new one has started.
void InstallMainProgram(Updater& u) {
  Runtime& rt = u.rt;
  if (rt.FindWindow(kUpdaterWindowName) == nullptr) return;
  const Placement placement = PutNewBuildInPlace(u);
  if (placement == Placement::Refused) {
    rt.DeleteFile(NewBuildPath(rt));
    return EndWithFailure(rt);
  }
  rt.Pause(kPauseBeforeStartMs);
  if (!rt.StartProgram(MainProgramPath(rt))) {
    PutPreviousBack(rt, placement);
    return EndWithFailure(rt);
  }
  if (placement == Placement::Exchanged) rt.DeleteFile(NewBuildPath(rt));
  CloseUpdaterWindow(rt);
}

// The main program ended before the updater started, so the user gets it
// back, as it was, once the failure has been told.
void EndFailedDownload(Updater& u) {
  Runtime& rt = u.rt;
  if (rt.FindWindow(kUpdaterWindowName) == nullptr) return;
  ShowUpdateFailed(rt);
  rt.StartProgram(MainProgramPath(rt));
  CloseUpdaterWindow(rt);
}

}  // namespace vel
