// The save dialog of downloads, with scripted answers that let the real
// executables be tested without a person.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace vel::qt {

class SaveDialogs {
 public:
  // Reads VEL_SAVE_ANSWERS: a comma list of full paths, or "cancel", given
  // to the next save dialogs in turn without showing them; when used up,
  // the dialogs wait for the user.
  SaveDialogs();
  // The path chosen for a file, starting at `proposedPath`; nothing when
  // the user cancels. Replacing an existing file is not confirmed here.
  std::optional<QString> Ask(QWidget* parent, const QString& proposedPath);

 private:
  std::vector<QString> scriptedAnswers_;
  std::size_t nextAnswer_ = 0;
};

}  // namespace vel::qt
