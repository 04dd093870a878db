// The message box icon that stands for each of the interface's icons.
#pragma once

#include <QMessageBox>

#include "runtime/runtime_services.h"

namespace vel::qt {

inline QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace vel::qt
