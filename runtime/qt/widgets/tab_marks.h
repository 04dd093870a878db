// The icon a tab shows for its marks: a dot in its account's colour, a
// speaker while its page sounds (struck through when muted), a clock while
// it reloads on a timer.
#pragma once

#include <QIcon>
#include <QString>

#include "runtime/runtime_services.h"

namespace vel::qt {

// A null icon when the tab has no mark.
QIcon TabMarksIcon(const TabMarks& marks);
// What a screen reader says for the tab: its caption, and whether its page
// sounds or is muted, which the icon alone shows only to the eye.
QString TabSpokenName(const QString& caption, const TabMarks& marks);

}  // namespace vel::qt
