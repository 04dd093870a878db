/*
 * Makes the web profiles with common settings, keeping the shared one in a file-level pointer.
 * SharedWebProfile fills that pointer on first use; ReleaseSharedWebProfile deletes and resets it,
 * so a later use makes a fresh profile.
 */
#include "runtime/qt/widgets/web_profile.h"

#include <QDir>
#include <QStandardPaths>
#include <QLocale>
#include <QWebEngineProfile>
#include <cstdlib>
#include <string>

#include "runtime/qt/widgets/download_list.h"
#include "runtime/qt/widgets/engine_switches.h"

namespace vel::qt {
namespace {

QWebEngineProfile* profile = nullptr;

QString VelFolder(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/vel/web");
  // Creates the folder on every call; mkpath also succeeds when it already exists.
  QDir().mkpath(folder);
  return folder;
}

// The engine takes its language and process model once, when the first
// profile starts it.
void PrepareEngineLanguage() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Flags already in the environment are handed to EngineSwitches, and the variable is overwritten
  // with its result.
  const std::string switches = EngineSwitches(given != nullptr ? given : "");
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", switches.c_str(), 1);
}

}  // namespace

QString WebProfileFolder() { return VelFolder(QStandardPaths::GenericDataLocation); }

QWebEngineProfile* MakeWebProfile(const QString& name, const QString& dataFolder,
                                  const QString& cacheFolder) {
  // Runs for every profile made, though only a call before the engine starts has effect.
  PrepareEngineLanguage();
  auto* made = new QWebEngineProfile(name);
  made->setPersistentStoragePath(dataFolder);
  made->setCachePath(cacheFolder);
  made->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
  made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
  made->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
  TakeDownloads(*made);
  return made;
}

QWebEngineProfile& SharedWebProfile() {
  if (profile != nullptr) return *profile;
  profile = MakeWebProfile(QStringLiteral("vel"), WebProfileFolder(),
                           VelFolder(QStandardPaths::GenericCacheLocation));
  return *profile;
}

void ReleaseSharedWebProfile() {
  // Downloads end before the profile goes; deleting a null pointer does nothing, so a second call
  // deletes nothing.
  EndDownloads();
  delete profile;
  profile = nullptr;
}

}  // namespace vel::qt
