#include "runtime/qt/widgets/web_accounts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineProfile>
#include <map>

#include "runtime/qt/widgets/web_profile.h"

namespace vel::qt {
namespace {

constexpr int kMostCharacters = 32;
constexpr int kRemovalBoundMs = 2000;
constexpr int kQuietChecks = 3;
constexpr int kQuietCheckMs = 50;

struct AccountProfileEntry {
  QWebEngineProfile* profile = nullptr;
  int pages = 0;  // pages made on the profile and not yet destroyed
};

std::map<QString, AccountProfileEntry>& Profiles() {
  static std::map<QString, AccountProfileEntry> profiles;
  return profiles;
}

QString AccountsFolder(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location) + QStringLiteral("/vel/accounts");
}

bool IsForbiddenCharacter(QChar c) {
  static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
  return c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c);
}

// The engine's own name of the profile: ASCII whatever the account's name.
QString StorageName(const QString& name) {
  return QStringLiteral("vel-account-") + QString::fromLatin1(name.toUtf8().toHex());
}

// The engine still writes a profile's last files after the profile is
// deleted, and its cache makes its folder again to write its index. So the
// folder is moved aside and removed for as long as it comes back, until it
// has stayed away for a quiet while; what lands in a folder moved aside is
// removed at a later start.
bool RemoveFolder(const QString& folder) {
  QDeadlineTimer bound(kRemovalBoundMs);
  int quietChecks = 0;
  for (int round = 0; quietChecks < kQuietChecks; ++round) {
    if (QDir(folder).exists()) {
      quietChecks = 0;
      const QString aside = folder + QStringLiteral(".deleting-") +
                            QString::number(QDateTime::currentMSecsSinceEpoch()) +
                            QLatin1Char('-') + QString::number(round);
      if (QDir().rename(folder, aside)) QDir(aside).removeRecursively();
    } else {
      ++quietChecks;
    }
    if (bound.hasExpired()) return !QDir(folder).exists();
    QEventLoop wait;  // the engine's threads write meanwhile
    QTimer::singleShot(kQuietCheckMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return true;
}

}  // namespace

void RemoveLeftoverFolders() {
  for (auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation}) {
    const QDir accounts(AccountsFolder(location));
    for (const QString& entry : accounts.entryList({QStringLiteral("*.deleting-*")}, QDir::Dirs)) {
      QDir(accounts.filePath(entry)).removeRecursively();
    }
  }
}

bool IsValidAccountName(const QString& name) {
  if (name.isEmpty() || name.size() > kMostCharacters) return false;
  if (name.contains(QStringLiteral(".."))) return false;
  if (name.startsWith(QLatin1Char('.')) || name.trimmed() != name) return false;
  if (name.contains(QStringLiteral(".deleting-"))) return false;
  for (QChar c : name) {
    if (IsForbiddenCharacter(c)) return false;
  }
  return true;
}

QString AccountDataFolder(const QString& name) {
  return AccountsFolder(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

QString AccountCacheFolder(const QString& name) {
  return AccountsFolder(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') + name;
}

QStringList AccountNames() {
  RemoveLeftoverFolders();
  QStringList names;
  const QDir folder(AccountsFolder(QStandardPaths::GenericDataLocation));
  for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (IsValidAccountName(name)) names.push_back(name);
  }
  return names;
}

bool CreateAccount(const QString& name) {
  if (!IsValidAccountName(name)) return false;
  return QDir().mkpath(AccountDataFolder(name)) && QDir().mkpath(AccountCacheFolder(name));
}

QWebEngineProfile* AccountProfile(const QString& name) {
  if (!CreateAccount(name)) return nullptr;
  AccountProfileEntry& entry = Profiles()[name];
  if (entry.profile == nullptr) {
    entry.profile = MakeWebProfile(StorageName(name), AccountDataFolder(name),
                                   AccountCacheFolder(name));
  }
  return entry.profile;
}

void CountAccountPage(const QString& name, QObject& page) {
  auto it = Profiles().find(name);
  if (it == Profiles().end()) return;
  ++it->second.pages;
  QObject::connect(&page, &QObject::destroyed, [name] {
    auto entry = Profiles().find(name);
    if (entry != Profiles().end()) --entry->second.pages;
  });
}

bool DeleteAccount(const QString& name) {
  if (!IsValidAccountName(name)) return false;
  // Browsers destroyed just before are let go once the event loop is back,
  // their widgets later still: both are done now, so that their pages end.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto it = Profiles().find(name);
  if (it != Profiles().end()) {
    if (it->second.pages > 0) return false;
    delete it->second.profile;
    Profiles().erase(it);
  }
  const bool dataGone = RemoveFolder(AccountDataFolder(name));
  const bool cacheGone = RemoveFolder(AccountCacheFolder(name));
  return dataGone && cacheGone;
}

void ReleaseAccountProfiles() {
  for (auto& [name, entry] : Profiles()) delete entry.profile;
  Profiles().clear();
}

}  // namespace vel::qt
