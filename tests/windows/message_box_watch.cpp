#include "tests/windows/message_box_watch.h"

#include "tests/windows/win_test_support.h"

namespace vel::wintest {
namespace {

constexpr const wchar_t* kDialogClass = L"#32770";

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::string TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

// The visible dialogs of one process.
std::vector<HWND> DialogsOf(DWORD processId) {
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s.processId && IsWindowVisible(window) && ClassOf(window) == kDialogClass) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

MessageBoxSeen Read(HWND box) {
  MessageBoxSeen seen;
  seen.title = TextOf(box);
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<MessageBoxSeen*>(data);
        if (!IsWindowVisible(child)) return TRUE;
        const std::wstring kind = ClassOf(child);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (_wcsicmp(kind.c_str(), L"Button") == 0) {
          ++s.buttons;
        } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
          s.icon = true;
        } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && !TextOf(child).empty()) {
          s.texts.push_back(TextOf(child));
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen;
}

}  // namespace

MessageBoxWatch::MessageBoxWatch(DWORD processId, std::function<bool()> condition)
    : processId_(processId), condition_(std::move(condition)) {}

void MessageBoxWatch::AnswerIfShown() {
  for (const HWND box : DialogsOf(processId_)) {
    if (!answered_.insert(box).second) continue;
    MessageBoxSeen seen = Read(box);
    seen.conditionWhenShown = condition_ && condition_();
    boxes_.push_back(std::move(seen));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

}  // namespace vel::wintest
