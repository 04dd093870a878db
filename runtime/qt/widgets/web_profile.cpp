#include "runtime/qt/widgets/web_profile.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace vel::qt {
namespace {

QWebEngineProfile* profile = nullptr;

QString VelFolder(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/vel/web");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace

QString WebProfileFolder() { return VelFolder(QStandardPaths::GenericDataLocation); }

QWebEngineProfile& SharedWebProfile() {
  if (profile != nullptr) return *profile;
  profile = new QWebEngineProfile(QStringLiteral("vel"));
  profile->setPersistentStoragePath(WebProfileFolder());
  profile->setCachePath(VelFolder(QStandardPaths::GenericCacheLocation));
  profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
  profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
  return *profile;
}

void ReleaseSharedWebProfile() {
  delete profile;
  profile = nullptr;
}

}  // namespace vel::qt
