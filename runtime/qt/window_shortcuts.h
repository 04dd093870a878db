// A form's shortcuts as Qt shortcuts of its window: they fire whichever of
// the window's widgets has the focus.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

#include "runtime/runtime_services.h"

namespace vel::qt {

// The key sequences that a key of the contract (kKey..., a letter or digit)
// with its modifiers stands for; none for a key Qt cannot name.
QList<QKeySequence> KeySequencesOf(int key, int modifiers);

// Binds every shortcut to `window`; an activated one hands its action to
// `run`.
void AddShortcuts(QWidget& window, const std::vector<ShortcutDef>& shortcuts,
                  const std::function<void(const std::function<void()>&)>& run);

}  // namespace vel::qt
