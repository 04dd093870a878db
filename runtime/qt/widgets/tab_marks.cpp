/*
 * Draws a tab's marks left to right into one transparent pixmap: account dot, then speaker, then
 * clock, each only if set, each in a 14-pixel square with 2-pixel gaps. It also builds the
 * screen-reader name from the caption and the sound state.
 */
#include "runtime/qt/widgets/tab_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vel::qt {
namespace {

constexpr int kMarkSize = 14;
constexpr int kGap = 2;

// Splits a 0xRRGGBB value into its red, green and blue bytes; bits above the low 24 are ignored.
QColor Colour(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

void DrawAccountDot(QPainter& painter, int left, std::uint32_t colour) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Colour(colour));
  // The half-pixel offsets put the 1-pixel outline on pixel centres, giving a 9x9 circle inset 2.5
  // from the square's edges.
  painter.drawEllipse(QRectF(left + 2.5, 2.5, kMarkSize - 5, kMarkSize - 5));
}

void DrawSpeaker(QPainter& painter, int left, bool muted) {
  QPainterPath speaker;
  speaker.moveTo(left + 2, 5);
  speaker.lineTo(left + 5, 5);
  speaker.lineTo(left + 8, 2);
  speaker.lineTo(left + 8, 12);
  speaker.lineTo(left + 5, 9);
  speaker.lineTo(left + 2, 9);
  speaker.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  painter.drawPath(speaker);
  painter.setBrush(Qt::NoBrush);
  if (muted) {
    painter.setPen(QPen(QColor(200, 0, 0), 1.5));
    // Muted: a red cross to the right of the speaker's body.
    painter.drawLine(QPointF(left + 9.5, 4.5), QPointF(left + 13, 9.5));
    painter.drawLine(QPointF(left + 13, 4.5), QPointF(left + 9.5, 9.5));
  } else {
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    // Playing: one sound-wave arc; Qt angles are sixteenths of a degree, so this spans -60 to +60
    // degrees, the ellipse's right side.
    painter.drawArc(QRectF(left + 6, 3, 6, 8), -60 * 16, 120 * 16);
  }
}

void DrawClock(QPainter& painter, int left) {
  painter.setPen(QPen(QColor(0, 90, 170), 1.3));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(left + 1.5, 1.5, kMarkSize - 3, kMarkSize - 3));
  const QPointF centre(left + kMarkSize / 2.0, kMarkSize / 2.0);
  painter.drawLine(centre, centre + QPointF(0, -4));
  painter.drawLine(centre, centre + QPointF(3, 0));
}

}  // namespace

QIcon TabMarksIcon(const TabMarks& marks) {
  const int count = (marks.account ? 1 : 0) + (marks.sound != TabSound::None ? 1 : 0) +
                    (marks.timedReload ? 1 : 0);
  if (count == 0) return {};
  // The width fits the marks and the gaps between them: three marks give 3*14 + 2*2 = 46 pixels,
  // by 14 high.
  QPixmap pixmap(count * kMarkSize + (count - 1) * kGap, kMarkSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  int left = 0;
  if (marks.account) {
    DrawAccountDot(painter, left, marks.accountColour);
    left += kMarkSize + kGap;
  }
  if (marks.sound != TabSound::None) {
    DrawSpeaker(painter, left, marks.sound == TabSound::Muted);
    left += kMarkSize + kGap;
  }
  if (marks.timedReload) DrawClock(painter, left);
  return QIcon(pixmap);
}

QString TabSpokenName(const QString& caption, const TabMarks& marks) {
  switch (marks.sound) {
    // Only the sound state is spoken; the account and timer marks add nothing to the name.
    case TabSound::Playing: return caption + QStringLiteral("（正在播放声音）");
    case TabSound::Muted: return caption + QStringLiteral("（已静音）");
    case TabSound::None: break;
  }
  return caption;
}

}  // namespace vel::qt
