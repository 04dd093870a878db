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

struct DialogSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<DialogSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.processId && IsWindowVisible(window) && ClassOf(window) == kDialogClass) {
    search.found.push_back(window);
  }
  return TRUE;
}

// The visible dialogs of one process.
std::vector<HWND> DialogsOf(DWORD processId) {
  DialogSearch search{processId, {}};
  EnumWindows(&CollectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK ReadControl(HWND child, LPARAM data) {
  auto& seen = *reinterpret_cast<MessageBoxSeen*>(data);
  if (!IsWindowVisible(child)) return TRUE;
  const std::wstring kind = ClassOf(child);
  const bool isStatic = _wcsicmp(kind.c_str(), L"Static") == 0;
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    ++seen.buttons;
  } else if (isStatic && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    seen.icon = true;
  } else if (isStatic && !TextOf(child).empty()) {
    seen.texts.push_back(TextOf(child));
  }
  return TRUE;
}

MessageBoxSeen Read(HWND box) {
  MessageBoxSeen seen;
  seen.title = TextOf(box);
  EnumChildWindows(box, &ReadControl, reinterpret_cast<LPARAM>(&seen));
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
