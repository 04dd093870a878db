/*
 * Parses and formats key chords, grabs the boss key through the runtime's global key, and toggles
 * hiding. Two Program fields hold the state between presses: hiddenByBossKey, and mutedByBossKey,
 * the tabs that the hide step muted itself. Because only those are recorded, showing again unmutes
 * just them, and tabs the user had muted stay muted. The stored chord is read from vel.ini on each
 * use. SetUpBossKey grabs it at start, and AskBossKey writes a new chord only after grabbing it
 * succeeded.
 */
#include "browser/boss_key.h"

#include <algorithm>
#include <cctype>

#include "browser/tab_marks.h"
#include "main_window/control_names.h"

namespace vel {
namespace {

struct ModifierName {
  const char* name;
  int modifier;
};

// "ctrl" and "control" both give Control, so either spelling parses; KeyChordText always writes
// "Ctrl".
constexpr ModifierName kModifierNames[] = {
    {"ctrl", kModifierControl}, {"control", kModifierControl}, {"alt", kModifierAlt},
    {"shift", kModifierShift}};

std::string SettingsFile(Runtime& rt) { return rt.ProgramDirectory() + "\\vel.ini"; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutSpaces(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

std::optional<int> KeyOfName(const std::string& name) {
  // A single letter or digit is upper-cased, so "z" gives the key 'Z', as KeyChordText writes it
  // back.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    return std::toupper(static_cast<unsigned char>(name[0]));
  }
  // "f" and one or two digits: "f12" gives kKeyF1 + 11, while "f0", "f13" and "f012" give nothing.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int number = std::stoi(name.substr(1));
    if (number >= 1 && number <= 12) return kKeyF1 + number - 1;
  }
  return std::nullopt;
}

std::optional<int> ModifierOfName(const std::string& name) {
  for (const ModifierName& known : kModifierNames) {
    if (name == known.name) return known.modifier;
  }
  return std::nullopt;
}

// Callers read false as the key being held by another program.
bool GrabBossKey(Program& p, const KeyChord& chord) {
  return p.rt.SetGlobalKey(chord.key, chord.modifiers, [&p] { ToggleBossKey(p); });
}

void HideAndMute(Program& p) {
  p.mutedByBossKey.clear();
  for (const ControlRef& ref : p.BrowserList) {
    WebBrowser* browser = p.mainWindow->Get<WebBrowser>(ref);
    // Tabs already muted are neither touched nor recorded, so they stay muted when shown again.
    if (browser == nullptr || browser->Muted()) continue;
    browser->SetMuted(true);
    p.mutedByBossKey.push_back(ref);
  }
  p.rt.SetWindowsHidden(true);
  p.hiddenByBossKey = true;
}

void ShowAndUnmute(Program& p) {
  p.rt.SetWindowsHidden(false);
  p.hiddenByBossKey = false;
  // Only the recorded tabs are unmuted; a recorded tab whose browser is no longer found is
  // skipped.
  for (const ControlRef& ref : p.mutedByBossKey) {
    if (WebBrowser* browser = p.mainWindow->Get<WebBrowser>(ref)) browser->SetMuted(false);
  }
  p.mutedByBossKey.clear();
  for (const ControlRef& ref : p.BrowserList) ShowTabMarks(p, ref);
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(const std::string& text) {
  // Spaces are removed and the text lower-cased before splitting, so "Alt + F12" becomes
  // "alt+f12".
  const std::string plain = Lower(WithoutSpaces(text));
  KeyChord chord;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = plain.find('+', start);
    // Without a further "+", a length of npos takes the rest of the text as the key name.
    const std::string part = plain.substr(start, plus == std::string::npos ? plus : plus - start);
    if (plus == std::string::npos) {
      const std::optional<int> key = KeyOfName(part);
      if (!key) return std::nullopt;
      chord.key = *key;
      break;
    }
    const std::optional<int> modifier = ModifierOfName(part);
    if (!modifier) return std::nullopt;
    // Modifiers are OR'd together, so "ctrl+ctrl+a" equals "ctrl+a". An empty part, as in
    // "ctrl++a" or a trailing "+", matches no name and fails.
    chord.modifiers |= *modifier;
    start = plus + 1;
  }
  // Shift alone is not enough: "shift+a" gives nothing.
  if ((chord.modifiers & (kModifierControl | kModifierAlt)) == 0) return std::nullopt;
  return chord;
}

std::string KeyChordText(const KeyChord& chord) {
  std::string text;
  if (chord.modifiers & kModifierControl) text += "Ctrl+";
  if (chord.modifiers & kModifierAlt) text += "Alt+";
  if (chord.modifiers & kModifierShift) text += "Shift+";
  // F keys are written as "F" and their number; letters and digits are kept as their upper-case
  // character codes and appended as they are.
  if (chord.key >= kKeyF1 && chord.key < kKeyF1 + 12) return text + "F" + std::to_string(chord.key - kKeyF1 + 1);
  return text + static_cast<char>(chord.key);
}

void SetUpBossKey(Program& p) {
  const std::string stored = p.rt.ReadIni(SettingsFile(p.rt), "老板键", "按键");
  // The default text always parses, so stored text that is missing or unreadable falls back to it.
  const KeyChord chord =
      ParseKeyChord(stored).value_or(*ParseKeyChord(kDefaultBossKey));
  if (GrabBossKey(p, chord)) return;
  p.mainWindow->Get<StatusBar>(main_window::kStatusBar)
      .SetPartText(0, "老板键 " + KeyChordText(chord) + " 已被其他程序占用，请在“工具”中另设");
}

void AskBossKey(Program& p) {
  const std::string stored = p.rt.ReadIni(SettingsFile(p.rt), "老板键", "按键");
  const std::string current =
      KeyChordText(ParseKeyChord(stored).value_or(*ParseKeyChord(kDefaultBossKey)));
  const std::optional<std::string> answer =
      p.rt.AskText("老板键设置", "老板键（如 Ctrl+Alt+Z，须含 Ctrl 或 Alt）：", current);
  if (!answer) return;
  const std::optional<KeyChord> chord = ParseKeyChord(*answer);
  if (!chord) {
    p.rt.MessageBox("“" + *answer + "”不是可用的按键组合，老板键仍为 " + current + "。",
                    "老板键设置", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  // Grabbed before writing, so a failed grab leaves vel.ini unchanged.
  if (!GrabBossKey(p, *chord)) {
    p.rt.MessageBox(KeyChordText(*chord) + " 已被其他程序占用，老板键仍为 " + current + "。",
                    "老板键设置", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  p.rt.WriteIni(SettingsFile(p.rt), "老板键", "按键", KeyChordText(*chord));
}

void MuteWhileHidden(Program& p, ControlRef browser) {
  // Does nothing unless the boss key is hiding the windows.
  if (!p.hiddenByBossKey) return;
  WebBrowser* control = p.mainWindow->Get<WebBrowser>(browser);
  if (control == nullptr || control->Muted()) return;
  control->SetMuted(true);
  // Recorded so that ShowAndUnmute gives the tab its sound back with the others.
  p.mutedByBossKey.push_back(browser);
}

void ToggleBossKey(Program& p) {
  // A press before the main window exists is ignored.
  if (p.mainWindow == nullptr) return;
  if (p.hiddenByBossKey) ShowAndUnmute(p);
  else HideAndMute(p);
}

}  // namespace vel
