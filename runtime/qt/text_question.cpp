/*
 * Asks for one line of text. When MessageBoxes holds a scripted answer for this prompt and title
 * as an OK/Cancel box, no dialog is shown. Otherwise a modal QInputDialog with Chinese captions
 * returns the edited text, or nothing when it is rejected.
 */
#include "runtime/qt/text_question.h"

#include <QInputDialog>
#include <QLineEdit>

namespace vel::qt {

std::optional<std::string> AskForText(MessageBoxes& boxes, QWidget* parent,
                                      const std::string& title, const std::string& prompt,
                                      const std::string& initial) {
  if (const std::optional<MessageAnswer> scripted =
          boxes.Scripted(prompt, title, MessageIcon::None, MessageButtons::OkCancel)) {
    if (*scripted == MessageAnswer::Cancel) return std::nullopt;
    // Any scripted answer other than Cancel keeps the proposed text unchanged.
    return initial;
  }
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("文本提问"));
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(initial));
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace vel::qt
