// The boss key (老板键): one key, whichever program has the focus, hides
// every vel window and mutes every tab; pressed again it shows them as they
// were and gives each tab back its own mute state. The key is kept in
// vel.ini beside the program, section "老板键", key "按键", as text such as
// "Ctrl+Alt+Z".
#pragma once

#include <optional>
#include <string>

#include "browser/program.h"

namespace vel {

inline constexpr const char* kDefaultBossKey = "Ctrl+Alt+Z";

struct KeyChord {
  int key = 0;        // 'A' to 'Z', '0' to '9', kKeyF1 + 0 to 11
  int modifiers = 0;  // kModifier...; Ctrl or Alt among them
  bool operator==(const KeyChord&) const = default;
};

// "Ctrl+Alt+Z", "alt + f12", ...: modifiers Ctrl, Alt, Shift in any order and
// case, then one letter, digit or F1 to F12. Nothing for any other text, or
// without Ctrl or Alt (a plain key would be taken from every program).
std::optional<KeyChord> ParseKeyChord(const std::string& text);
// The text of a chord, as ParseKeyChord reads it.
std::string KeyChordText(const KeyChord& chord);

// Grabs the stored key (or the default) at start; a key that another program
// holds is said in the status bar.
void SetUpBossKey(Program& p);
// 老板键设置…: asks for a new key, grabs it and stores it; a key that cannot
// be had gives a message and the old key stays.
void AskBossKey(Program& p);
// What the key does.
void ToggleBossKey(Program& p);
// A tab opened while the boss key hides the windows (a hand-off) is muted
// with the others, and gets its sound back with them.
void MuteWhileHidden(Program& p, ControlRef browser);

}  // namespace vel
