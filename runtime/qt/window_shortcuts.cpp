/*
 * Turns the runtime's key codes and modifier bits into Qt key sequences and binds them to a window
 * as Qt shortcuts. KeySequencesOf maps the key and the modifiers separately, then adds the other
 * names Qt gives some of those keys; AddShortcuts makes one shortcut per sequence, each passing
 * its definition's action to the caller's run.
 */
#include "runtime/qt/window_shortcuts.h"

#include <QShortcut>

namespace vel::qt {
namespace {

// F1 to F12 follow each other in both numberings.
constexpr int kKeyF1 = kKeyF4 - 3;
constexpr int kKeyF12 = kKeyF1 + 11;

int QtKeyOf(int key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;  // same codes
  // E.g. kKeyF1 + 4 becomes Qt::Key_F1 + 4, the F5 key.
  if (key >= kKeyF1 && key <= kKeyF12) return Qt::Key_F1 + (key - kKeyF1);
  switch (key) {
    case kKeyBackspace: return Qt::Key_Backspace;
    case kKeyTab: return Qt::Key_Tab;
    case kKeyEnter: return Qt::Key_Return;
    case kKeyEscape: return Qt::Key_Escape;
    case kKeySpace: return Qt::Key_Space;
    case kKeyLeft: return Qt::Key_Left;
    case kKeyRight: return Qt::Key_Right;
    // 0 marks a key Qt cannot name; KeySequencesOf then returns no sequences for it.
    default: return 0;
  }
}

Qt::KeyboardModifiers QtModifiersOf(int modifiers) {
  Qt::KeyboardModifiers qt;
  if (modifiers & kModifierControl) qt |= Qt::ControlModifier;
  if (modifiers & kModifierShift) qt |= Qt::ShiftModifier;
  if (modifiers & kModifierAlt) qt |= Qt::AltModifier;
  return qt;
}

}  // namespace

QList<QKeySequence> KeySequencesOf(int key, int modifiers) {
  const int qtKey = QtKeyOf(key);
  if (qtKey == 0) return {};
  const Qt::KeyboardModifiers qtModifiers = QtModifiersOf(modifiers);
  QList<QKeySequence> sequences{QKeySequence(QKeyCombination(qtModifiers, Qt::Key(qtKey)))};
  // Shift+Tab arrives as Backtab, Enter of the keypad as Enter.
  if (qtKey == Qt::Key_Tab && (modifiers & kModifierShift)) {
    sequences.append(QKeySequence(QKeyCombination(qtModifiers, Qt::Key_Backtab)));
  }
  // Any Return binding also binds the keypad Enter, with the same modifiers.
  if (qtKey == Qt::Key_Return) {
    sequences.append(QKeySequence(QKeyCombination(qtModifiers, Qt::Key_Enter)));
  }
  return sequences;
}

void AddShortcuts(QWidget& window, const std::vector<ShortcutDef>& shortcuts,
                  const std::function<void(const std::function<void()>&)>& run) {
  for (const ShortcutDef& def : shortcuts) {
    if (!def.action) continue;
    for (const QKeySequence& sequence : KeySequencesOf(def.key, def.modifiers)) {
      auto* shortcut = new QShortcut(sequence, &window);
      shortcut->setContext(Qt::WindowShortcut);
      // A held key fires the action once, not over and over.
      shortcut->setAutoRepeat(false);
      // The lambda holds its own copies of run and the action, so it does not depend on the
      // caller's objects after AddShortcuts returns.
      QObject::connect(shortcut, &QShortcut::activated,
                       [run, action = def.action] { run(action); });
    }
  }
}

}  // namespace vel::qt
