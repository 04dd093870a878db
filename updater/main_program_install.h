// Putting the downloaded build in place of the main program and starting it.
//
// The installed main program is never lost: the new build must be a whole,
// non-empty program file before it is touched; it then gets its run bits and
// trades names with the installed program in one step, so that the directory
// holds the old or the new main program at every moment. The previous program
// waits under "vel.exe" until the new one has started; when the new one does
// not start, the two trade names back before the failure message.
#pragma once

#include <string>

#include "updater/updater.h"

namespace vel {

// The download target "vel.exe" and the installed "Lumora浏览器.exe", beside the updater.
std::string NewBuildPath(Runtime& rt);
std::string MainProgramPath(Runtime& rt);

// Runs once the user has seen "下载完成": installs, pauses 3000 ms, starts the
// new main program and closes UpdaterWindow; on any failure the previous main
// program stays (or is put back) and the failure message comes first.
void InstallMainProgram(Updater& u);

// Runs when the download of the new build failed (no connection, an error
// status, a body cut short, a stall): the failure message, then the installed
// main program, untouched, starts again and UpdaterWindow closes.
void EndFailedDownload(Updater& u);

// Whether a file's bytes are a program this system starts: an ELF executable,
// a "#!" script, or a Windows "MZ" program (which starts through wine where
// wine is installed; where it does not start, the failed start puts the
// previous program back).
bool LooksLikeProgram(const std::string& bytes);

// "更新失败，点击FTP.exe尝试！或到" + the site's host name + "重新下载".
std::string UpdateFailedText(const std::string& siteAddress);

}  // namespace vel
