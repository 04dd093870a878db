/*
 * Answers web pages' feature permission requests and remembers each answer per site and feature.
 * AskPermissions hooks a page's request signal. When a stored answer exists for that origin and
 * feature, the page is answered at once. Otherwise a non-blocking question box opens, and its
 * finished handler saves the choice only if one of its two buttons was clicked, then answers the
 * page. Each lookup and each save reads the whole tab-separated file again; a save then rewrites
 * it.
 */
#include "runtime/qt/widgets/permission_question.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWebEngineView>
#include <map>
#include <string>
#include <utility>

#include "runtime/core/atomic_file.h"
#include "runtime/qt/widgets/web_profile.h"

namespace vel::qt {
namespace {

using Key = std::pair<std::string, int>;
using Answers = std::map<Key, bool>;

// The file lives in the web profile's folder, so answers follow the profile.
std::string AnswersPath() { return (WebProfileFolder() + "/permissions.txt").toStdString(); }

// Path, query, fragment and trailing slash are removed, so every page of a site shares one answer;
// scheme, host and port still tell sites apart.
std::string OriginOf(const QUrl& origin) {
  return origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                         QUrl::StripTrailingSlash)
      .toString()
      .toStdString();
}

// Reads the file each time: it is small, and a later run of vel or another
// profile user sees the same answers.
Answers ReadAnswers() {
  // A missing file reads as an empty string, giving no answers, so every request is asked.
  Answers answers;
  const std::string text = files::ReadWhole(AnswersPath()).value_or(std::string());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    // A valid line is origin, tab, feature digits, tab and exactly one final character; "o\t2\t1"
    // has its second tab at 3 and size 5 = 3 + 2. Any other shape is skipped.
    if (tab2 == std::string::npos || line.size() != tab2 + 2) continue;
    const std::string feature = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // Allowing only one to three digits means std::stoi cannot throw or overflow.
    if (feature.empty() || feature.find_first_not_of("0123456789") != std::string::npos ||
        feature.size() > 3) {
      continue;
    }
    // Any final character other than '1' reads as denied, and a later duplicate line overrides an
    // earlier one.
    answers[{line.substr(0, tab1), std::stoi(feature)}] = line[tab2 + 1] == '1';
  }
  return answers;
}

// The file is always rewritten whole, in map order: by origin, then by feature number.
void WriteAnswers(const Answers& answers) {
  std::string text;
  for (const auto& [key, allowed] : answers) {
    text += key.first + "\t" + std::to_string(key.second) + "\t" + (allowed ? "1" : "0") + "\n";
  }
  files::WriteAtomically(AnswersPath(), text);
}

void Answer(QWebEnginePage* page, const QUrl& origin, QWebEnginePage::Feature feature,
            bool allowed) {
  page->setFeaturePermission(origin, feature,
                             allowed ? QWebEnginePage::PermissionGrantedByUser
                                     : QWebEnginePage::PermissionDeniedByUser);
}

// open() shows the box window-modal and returns at once; WA_DeleteOnClose frees the box once it is
// closed.
void Ask(QWebEnginePage* page, const QUrl& origin, QWebEnginePage::Feature feature) {
  QWidget* view = QWebEngineView::forPage(page);
  auto* box = new QMessageBox(view ? view->window() : nullptr);
  box->setObjectName(QStringLiteral("vel.permissionQuestion"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(QStringLiteral("权限请求"));
  box->setText(QStringLiteral("网站 %1 请求%2。").arg(origin.host(), FeatureName(feature)));
  QPushButton* allow = box->addButton(QStringLiteral("允许"), QMessageBox::AcceptRole);
  QPushButton* deny = box->addButton(QStringLiteral("拒绝"), QMessageBox::RejectRole);
  // Deny is both the default and the escape button, so Enter or Escape denies.
  box->setDefaultButton(deny);
  box->setEscapeButton(deny);
  // With page as the context object, the handler is dropped if the page goes first. A finish that
  // clicked neither button denies this request only and stores nothing.
  QObject::connect(box, &QMessageBox::finished, page, [=] {
    QAbstractButton* clicked = box->clickedButton();
    const bool allowed = clicked == allow;
    if (clicked == allow || clicked == deny) RememberPermission(origin, feature, allowed);
    Answer(page, origin, feature, allowed);
  });
  box->open();
}

}  // namespace

// Features not listed fall through to the generic phrase after the switch.
QString FeatureName(QWebEnginePage::Feature feature) {
  switch (feature) {
    case QWebEnginePage::Notifications: return QStringLiteral("显示通知");
    case QWebEnginePage::Geolocation: return QStringLiteral("获取您的位置");
    case QWebEnginePage::MediaAudioCapture: return QStringLiteral("使用您的麦克风");
    case QWebEnginePage::MediaVideoCapture: return QStringLiteral("使用您的摄像头");
    case QWebEnginePage::MediaAudioVideoCapture: return QStringLiteral("使用您的摄像头和麦克风");
    case QWebEnginePage::MouseLock: return QStringLiteral("锁定鼠标指针");
    case QWebEnginePage::DesktopVideoCapture: return QStringLiteral("共享您的屏幕");
    case QWebEnginePage::DesktopAudioVideoCapture: return QStringLiteral("共享您的屏幕和声音");
  }
  return QStringLiteral("使用一项功能");
}

std::optional<bool> RememberedPermission(const QUrl& origin, QWebEnginePage::Feature feature) {
  const Answers answers = ReadAnswers();
  const auto found = answers.find({OriginOf(origin), static_cast<int>(feature)});
  if (found == answers.end()) return std::nullopt;
  return found->second;
}

// Read, modify, write: a second answer for the same origin and feature replaces the first.
void RememberPermission(const QUrl& origin, QWebEnginePage::Feature feature, bool allowed) {
  Answers answers = ReadAnswers();
  answers[{OriginOf(origin), static_cast<int>(feature)}] = allowed;
  WriteAnswers(answers);
}

// Remembered answers are applied synchronously, with no box shown; the connection lives as long as
// the page.
void AskPermissions(QWebEnginePage* page) {
  QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                   [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                     if (const std::optional<bool> known = RememberedPermission(origin, feature)) {
                       Answer(page, origin, feature, *known);
                     } else {
                       Ask(page, origin, feature);
                     }
                   });
}

}  // namespace vel::qt
