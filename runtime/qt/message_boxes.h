// Message boxes, with the dialog journal and scripted answers that let the
// real executables be tested without a person.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"

class QWidget;

namespace vel::qt {

class MessageBoxes {
 public:
  // Reads VEL_DIALOG_LOG and VEL_DIALOG_ANSWERS.
  MessageBoxes();
  MessageAnswer Show(QWidget* parent, const std::string& text, const std::string& title,
                     MessageIcon icon, MessageButtons buttons);
  // Journals a question and gives the next scripted answer; nothing when
  // no scripted answer is left and a person has to answer.
  std::optional<MessageAnswer> Scripted(const std::string& text, const std::string& title,
                                        MessageIcon icon, MessageButtons buttons);

 private:
  void Journal(const std::string& text, const std::string& title, MessageIcon icon) const;

  std::string logPath_;
  std::vector<std::string> scriptedAnswers_;
  std::size_t nextAnswer_ = 0;
};

}  // namespace vel::qt
