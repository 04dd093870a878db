// A page's permission request (notifications, location, camera, microphone,
// pointer lock, screen sharing): asked in Chinese with the site named,
// "允许" or "拒绝", the answer kept per site and feature in the profile's
// folder. A question left without an answer denies.
#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <optional>

namespace vel::qt {

void AskPermissions(QWebEnginePage* page);

// The remembered answers, in the file "permissions.txt" of the profile's
// folder: one line per site and feature, "origin<TAB>feature<TAB>1|0".
std::optional<bool> RememberedPermission(const QUrl& origin, QWebEnginePage::Feature feature);
void RememberPermission(const QUrl& origin, QWebEnginePage::Feature feature, bool allowed);

// What a feature is called in the question.
QString FeatureName(QWebEnginePage::Feature feature);

}  // namespace vel::qt
