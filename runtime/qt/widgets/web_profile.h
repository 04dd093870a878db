// The one persistent web profile that every browser vel creates uses:
// cookies, storage, service workers and remembered permission answers under
// $XDG_DATA_HOME/vel/web, the HTTP cache under $XDG_CACHE_HOME/vel/web.
#pragma once

#include <QString>

class QWebEngineProfile;

namespace vel::qt {

// The profile, made on first use. The engine's language (zh-CN, given to it
// before the first profile starts it) and what pages are asked for
// (Accept-Language: zh-CN,zh) are Chinese.
QWebEngineProfile& SharedWebProfile();

// Ends the profile once no page uses it any more, so that its cookies reach
// the disk before the engine stops; the next use makes it again.
void ReleaseSharedWebProfile();

// The folder of the profile's own files (created on first use).
QString WebProfileFolder();

// Makes a persistent profile with its files in the two folders and what
// every profile of vel has: the zh-CN engine language and Accept-Language,
// persistent cookies, a disk cache. The main profile and every second
// account's profile are made here.
QWebEngineProfile* MakeWebProfile(const QString& name, const QString& dataFolder,
                                  const QString& cacheFolder);

}  // namespace vel::qt
