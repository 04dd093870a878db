/*
 * Shows Ok or Ok/Cancel message boxes, and lets the environment script them. VEL_DIALOG_ANSWERS
 * lists answers that are used one per box, in order. VEL_DIALOG_LOG names a file that gets one
 * line per box. Once the scripted answers run out, real dialogs appear.
 */
#include "runtime/qt/message_boxes.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "runtime/qt/widgets/message_icon.h"

namespace vel::qt {
namespace {

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return "error";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Information: return "information";
    case MessageIcon::None: break;
  }
  return "none";
}

// Keeps a journal entry on one line.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    // A tab inside a title or text is written as the two characters \t, so real tabs appear only
    // between fields.
    if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else line += c;
  }
  return line;
}

// Splits at commas, drops spaces anywhere and skips empty items: "ok, cancel,,ok" gives ok,
// cancel, ok.
std::vector<std::string> SplitAnswers(const char* list) {
  std::vector<std::string> answers;
  if (list == nullptr) return answers;
  std::string current;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!current.empty()) answers.push_back(current);
      current.clear();
      if (*c == '\0') break;
    } else if (*c != ' ') {
      current += *c;
    }
  }
  return answers;
}

}  // namespace

MessageBoxes::MessageBoxes()
    : scriptedAnswers_(SplitAnswers(std::getenv("VEL_DIALOG_ANSWERS"))) {
  if (const char* log = std::getenv("VEL_DIALOG_LOG")) logPath_ = log;
}

void MessageBoxes::Journal(const std::string& text, const std::string& title,
                           MessageIcon icon) const {
  if (logPath_.empty()) return;
  // The file is opened and closed for each entry, so each box's line is on disk before the box
  // shows; a file that cannot be opened is skipped without notice.
  if (std::FILE* file = std::fopen(logPath_.c_str(), "a")) {
    const std::string line =
        std::string(IconName(icon)) + "\t" + OneLine(title) + "\t" + OneLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

std::optional<MessageAnswer> MessageBoxes::Scripted(const std::string& text,
                                                   const std::string& title, MessageIcon icon,
                                                   MessageButtons buttons) {
  // Every box is journaled, whether a scripted answer exists or not.
  Journal(text, title, icon);
  if (nextAnswer_ >= scriptedAnswers_.size()) return std::nullopt;
  const std::string answer = scriptedAnswers_[nextAnswer_++];
  // Any other word, or cancel for an Ok-only box, answers Ok.
  if (answer == "cancel" && buttons == MessageButtons::OkCancel) return MessageAnswer::Cancel;
  return MessageAnswer::Ok;
}

MessageAnswer MessageBoxes::Show(QWidget* parent, const std::string& text,
                                 const std::string& title, MessageIcon icon,
                                 MessageButtons buttons) {
  if (const std::optional<MessageAnswer> scripted = Scripted(text, title, icon, buttons)) {
    return *scripted;
  }
  QMessageBox box(QtIcon(icon), QString::fromStdString(title), QString::fromStdString(text),
                  buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                      : QMessageBox::Ok,
                  parent);
  box.setDefaultButton(QMessageBox::Ok);
  // Any result other than Ok counts as Cancel.
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace vel::qt
