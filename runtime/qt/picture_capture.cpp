/*
 * Finds the Qt widget that draws a runtime control by trying each listed control kind in turn. It
 * then turns that widget's current look into a Picture of 0xRRGGBB values counted in logical
 * pixels. CapturePictureOf chains the two steps, and a control of no listed kind yields an empty
 * Picture.
 */
#include "runtime/qt/picture_capture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "runtime/qt/widgets/qt_control_base.h"

namespace vel::qt {
namespace {

template <class Kind>
QWidget* WidgetIfOfKind(Control& control) {
  // Null when the control is not a WidgetControl of exactly this kind, so each instantiation tests
  // one kind only.
  auto* drawn = dynamic_cast<WidgetControl<Kind>*>(&control);
  return drawn != nullptr ? drawn->Widget() : nullptr;
}

}  // namespace

QWidget* DrawingWidgetOf(Control& control) {
  using Finder = QWidget* (*)(Control&);
  // Each finder matches a single kind, so the order only affects how many casts are tried. A kind
  // left out of this list gets no widget here, and its capture is empty.
  static constexpr Finder kFinders[] = {
      WidgetIfOfKind<Button>,      WidgetIfOfKind<Label>,       WidgetIfOfKind<EditBox>,
      WidgetIfOfKind<GroupBox>,    WidgetIfOfKind<Toolbar>,     WidgetIfOfKind<TabStrip>,
      WidgetIfOfKind<StatusBar>,   WidgetIfOfKind<ReportList>,  WidgetIfOfKind<WebBrowser>,
      WidgetIfOfKind<HtmlView>,    WidgetIfOfKind<ProgressBar>, WidgetIfOfKind<Slider>,
      WidgetIfOfKind<RadioButton>, WidgetIfOfKind<LunarCalendar>};
  for (Finder finder : kFinders) {
    if (QWidget* widget = finder(control)) return widget;
  }
  return nullptr;
}

Picture CapturePictureOf(Control& control) {
  QWidget* widget = DrawingWidgetOf(control);
  return widget ? CaptureWidget(*widget) : Picture{};
}

Picture CaptureWidget(QWidget& widget) {
  // RGB32 stores each pixel as one 32-bit value, which is what the reinterpret_cast of each scan
  // line below relies on.
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // grab() renders at the device pixel ratio; the picture counts logical pixels.
  const QImage logical = image.size() == widget.size()
                             ? image
                             : image.scaled(widget.size(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
  // For example, a 100 by 40 widget at ratio 2 grabs 200 by 80 and is scaled back to 100 by 40, so
  // the picture holds 4000 pixels.
  Picture picture;
  picture.width = logical.width();
  picture.height = logical.height();
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(logical.constScanLine(y));
    // The mask drops the alpha byte and leaves 0xRRGGBB.
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(line[x] & 0xFFFFFFu);
  }
  return picture;
}

}  // namespace vel::qt
