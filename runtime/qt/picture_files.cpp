/*
 * Turns a Picture into an opaque QImage and hands it on, either encoded as PNG to an atomic file
 * write or to the system clipboard. Both give up on a Picture that ImageOfPicture rejects.
 */
#include "runtime/qt/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>

#include "runtime/core/atomic_file.h"

namespace vel::qt {

QImage ImageOfPicture(const Picture& picture) {
  const auto expected =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  // A 3 by 2 picture needs exactly 6 pixels. With 5 pixels, or a zero or negative size, the null
  // image returned makes both callers stop.
  if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != expected) return {};
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Picture values carry no alpha, so the top byte is set to full opacity.
    for (int x = 0; x < picture.width; ++x) line[x] = 0xFF000000u | picture.Pixel(x, y);
  }
  return image;
}

bool SavePictureAsPng(const Picture& picture, const std::string& nativePath) {
  const QImage image = ImageOfPicture(picture);
  if (image.isNull()) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  return files::WriteAtomically(nativePath, std::string_view(png.constData(),
                                                             static_cast<std::size_t>(png.size())));
}

void PutPictureOnClipboard(const Picture& picture) {
  const QImage image = ImageOfPicture(picture);
  // Neither failure is reported, since the function returns nothing.
  if (image.isNull() || QGuiApplication::clipboard() == nullptr) return;
  QGuiApplication::clipboard()->setImage(image);
}

}  // namespace vel::qt
