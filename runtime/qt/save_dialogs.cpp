/*
 * Answers save dialogs from VEL_SAVE_ANSWERS, read once at construction. Each Ask uses up the next
 * answer, where "cancel" gives nothing; when none are left, the real dialog is shown.
 */
#include "runtime/qt/save_dialogs.h"

#include <QStringList>
#include <cstdlib>

#include "runtime/qt/widgets/download_list.h"

namespace vel::qt {
namespace {

// Blank items and surrounding spaces are dropped, so " /a.txt, ,cancel" gives "/a.txt" and
// "cancel". A path that holds a comma cannot be scripted.
std::vector<QString> SplitAnswers(const char* list) {
  std::vector<QString> answers;
  if (list == nullptr) return answers;
  for (const QString& part : QString::fromUtf8(list).split(QLatin1Char(','))) {
    const QString answer = part.trimmed();
    if (!answer.isEmpty()) answers.push_back(answer);
  }
  return answers;
}

}  // namespace

SaveDialogs::SaveDialogs() : scriptedAnswers_(SplitAnswers(std::getenv("VEL_SAVE_ANSWERS"))) {}

std::optional<QString> SaveDialogs::Ask(QWidget* parent, const QString& proposedPath) {
  if (nextAnswer_ < scriptedAnswers_.size()) {
    const QString answer = scriptedAnswers_[nextAnswer_++];
    // The match is exact and case-sensitive.
    if (answer == QLatin1String("cancel")) return std::nullopt;
    return answer;
  }
  return ShowSaveFileDialog(parent, proposedPath);
}

}  // namespace vel::qt
