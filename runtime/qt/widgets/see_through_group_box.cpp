/*
 * Keeps the box's mask, and so where it takes clicks, equal to the frame's ring, the title and its
 * children's rectangles. The whole mask is rebuilt on the box's own events (a child added or
 * removed, resize, font or style change). It is also rebuilt, through an event filter installed on
 * each widget child as it is added, when that child moves, resizes, shows or hides.
 */
#include "runtime/qt/widgets/see_through_group_box.h"

#include <QChildEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace vel::qt {
namespace {

// Thickness of the solid ring: the frame minus a rectangle inset by this on every side, so a
// 100x50 frame leaves a 2-pixel border around a 96x46 hole.
constexpr int kFrameWidth = 2;

bool ChangesChildArea(QEvent::Type type) {
  return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
         type == QEvent::Hide;
}

}  // namespace

SeeThroughGroupBox::SeeThroughGroupBox(QWidget* parent) : QGroupBox(parent) { UpdateMask(); }

bool SeeThroughGroupBox::event(QEvent* event) {
  // The base class handles the event first, so the mask is computed from the state after it.
  const bool handled = QGroupBox::event(event);
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
        child->installEventFilter(this);
      }
      UpdateMask();
      break;
    case QEvent::ChildRemoved:
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      UpdateMask();
      break;
    default:
      break;
  }
  return handled;
}

bool SeeThroughGroupBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched->isWidgetType() && ChangesChildArea(event->type())) UpdateMask();
  return QGroupBox::eventFilter(watched, event);
}

// The frame's ring, the title and every visible child; an empty result would
// mean "no mask" to Qt, so a box with nothing of its own keeps one pixel.
void SeeThroughGroupBox::UpdateMask() {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect frame =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  QRegion solid = QRegion(frame).subtracted(
      frame.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth));
  if (!title().isEmpty()) {
    solid += style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  }
  for (QObject* object : children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child != nullptr && !child->isHidden() && !child->isWindow()) solid += child->geometry();
  }
  if (solid.isEmpty()) solid = QRegion(0, 0, 1, 1);
  setMask(solid);
}

}  // namespace vel::qt
