#include "runtime/qt/window_hiding.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>

namespace vel::qt {
namespace {

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Hiding a dialog would end the loop it runs in (a message box would answer
// by itself), so on X11 its window is only taken off the screen.
bool UnmapOnly(QWidget& widget) {
  return qobject_cast<QDialog*>(&widget) != nullptr && XConnection() != nullptr;
}

void SetMapped(QWidget& widget, bool mapped) {
  xcb_connection_t* connection = XConnection();
  const auto window = static_cast<xcb_window_t>(widget.winId());
  if (mapped) xcb_map_window(connection, window);
  else xcb_unmap_window(connection, window);
  xcb_flush(connection);
}

}  // namespace

void WindowHiding::Hide() {
  if (hidden_) return;
  hidden_ = true;
  windows_.clear();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    const bool nativeOnly = UnmapOnly(*widget);
    windows_.push_back({widget, nativeOnly});
  }
  for (const HiddenWindow& window : windows_) {
    if (window.nativeOnly) SetMapped(*window.widget, false);
    else window.widget->hide();
  }
}

void WindowHiding::Restore() {
  if (!hidden_) return;
  hidden_ = false;
  for (const HiddenWindow& window : windows_) {
    if (window.widget.isNull()) continue;
    if (window.nativeOnly) SetMapped(*window.widget, true);
    else window.widget->show();
  }
  windows_.clear();
}

}  // namespace vel::qt
