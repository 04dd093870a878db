// Where a download is written while it runs, and how it reaches its place: a
// hidden part file in the chosen folder, moved onto the chosen name only when
// complete, removed when the download fails or is cancelled. A file the user
// already has is never touched before the download is whole.
#pragma once

#include <QString>

namespace vel::qt {

// A path in `target`'s folder that nothing has yet: ".<name>.part", else
// ".<name>.1.part", ".<name>.2.part", ...
QString PartFilePath(const QString& target);

// Moves the part file onto the target in one step, replacing a file there.
bool PlacePartFile(const QString& part, const QString& target);

// Removes a part file; nothing happens when there is none.
void RemovePartFile(const QString& part);

// A byte count as a user reads it: "512 B", "1.5 KB", "3.2 MB", "1.1 GB".
QString SizeText(qint64 bytes);

}  // namespace vel::qt
