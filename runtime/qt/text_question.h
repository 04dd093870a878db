// A question for a line of text: the prompt, a box holding the proposed text
// selected (Enter accepts it), 确定 and 取消.
#pragma once

#include <optional>
#include <string>

#include "runtime/qt/message_boxes.h"

class QWidget;

namespace vel::qt {

// Journaled and scripted like the message boxes: a scripted "ok" accepts the
// proposed text, "cancel" cancels.
std::optional<std::string> AskForText(MessageBoxes& boxes, QWidget* parent,
                                      const std::string& title, const std::string& prompt,
                                      const std::string& initial);

}  // namespace vel::qt
