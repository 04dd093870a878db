#include "runtime/qt/widgets/web_profile.h"

#include <QDir>
#include <QStandardPaths>
#include <QLocale>
#include <QWebEngineProfile>
#include <cstdlib>
#include <string>

#include "runtime/qt/widgets/download_list.h"

namespace vel::qt {
namespace {

QWebEngineProfile* profile = nullptr;

QString VelFolder(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/vel/web");
  QDir().mkpath(folder);
  return folder;
}

// The engine takes its language once, when the first profile starts it.
void PrepareEngineLanguage() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  std::string flags;
  if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = given;
  if (flags.find("--lang=") != std::string::npos) return;
  flags += flags.empty() ? "--lang=zh-CN" : " --lang=zh-CN";
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

QString WebProfileFolder() { return VelFolder(QStandardPaths::GenericDataLocation); }

QWebEngineProfile& SharedWebProfile() {
  if (profile != nullptr) return *profile;
  PrepareEngineLanguage();
  profile = new QWebEngineProfile(QStringLiteral("vel"));
  profile->setPersistentStoragePath(WebProfileFolder());
  profile->setCachePath(VelFolder(QStandardPaths::GenericCacheLocation));
  profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
  profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
  TakeDownloads(*profile);
  return *profile;
}

void ReleaseSharedWebProfile() {
  EndDownloads();
  delete profile;
  profile = nullptr;
}

}  // namespace vel::qt
