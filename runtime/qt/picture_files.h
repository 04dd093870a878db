// Pictures leaving the program: as PNG files and on the clipboard.
#pragma once

#include <QImage>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::qt {

QImage ImageOfPicture(const Picture& picture);

// Replaces the native file atomically; false for an empty picture or when
// the file could not be written.
bool SavePictureAsPng(const Picture& picture, const std::string& nativePath);

void PutPictureOnClipboard(const Picture& picture);

}  // namespace vel::qt
