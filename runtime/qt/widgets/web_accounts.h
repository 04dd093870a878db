// Second web accounts: a persistent profile of its own for each, with its
// files under $XDG_DATA_HOME/vel/accounts/<name>/ and its cache under
// $XDG_CACHE_HOME/vel/accounts/<name>/, so that one site can be logged in
// with two accounts side by side.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

class QWebEngineProfile;

namespace vel::qt {

// A name that is safe as one folder name on every platform: not empty, at
// most 32 characters, not hidden (a leading "."), no path separator, no "..",
// no control character and none of the characters Windows forbids in file
// names.
bool IsValidAccountName(const QString& name);

QString AccountDataFolder(const QString& name);
QString AccountCacheFolder(const QString& name);

// Removes what earlier deletions left of accounts' folders.
void RemoveLeftoverFolders();

// The accounts that have a folder, sorted (leftovers removed first).
QStringList AccountNames();

// Makes the account's folders; false for an invalid name.
bool CreateAccount(const QString& name);

// The account's profile, made on first use; nullptr for an invalid name.
QWebEngineProfile* AccountProfile(const QString& name);

// Counts a page made on the account's profile until it is destroyed.
void CountAccountPage(const QString& name, QObject& page);

// Ends the account's profile and removes its folders. False, nothing
// removed, while a page still uses the profile; false when a folder could
// not be removed.
bool DeleteAccount(const QString& name);

// Ends every account's profile (at the program's end, so that cookies reach
// the disk); the next use makes them again.
void ReleaseAccountProfiles();

}  // namespace vel::qt
