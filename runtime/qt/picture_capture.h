// Pictures of controls as they are drawn on screen.
#pragma once

#include "runtime/runtime_services.h"

class QWidget;

namespace vel::qt {

// The widget that draws a control of the Qt runtime; null for controls that
// draw nothing.
QWidget* DrawingWidgetOf(Control& control);

// The widget at its own size as drawn now: frame, background and text, one
// 0xRRGGBB value per pixel. A control that draws nothing gives an empty picture.
Picture CapturePictureOf(Control& control);
Picture CaptureWidget(QWidget& widget);

}  // namespace vel::qt
