// mimeapps.list editing; the input is the file's text. vel goes first for
// the browser types and comes out again. Promises: every line that is not
// an entry of those types in [Default Applications] stays byte for byte and
// in order; after the addition vel is the first default of each type and
// the other handlers stay listed; after the removal vel is nobody's default.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/desktop/mime_apps_list.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::vector<std::string> kTypes = {"x-scheme-handler/http", "text/html"};
constexpr const char* kVel = "vel.desktop";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines that an edit of kTypes' defaults may not touch.
std::vector<std::string> UntouchedLines(const std::string& text) {
  std::vector<std::string> kept;
  bool inDefaultGroup = false;
  for (const std::string& line : Lines(text)) {
    std::string_view content = line;
    if (content.ends_with('\r')) content.remove_suffix(1);
    const std::string_view trimmed = Trim(content);
    if (trimmed.starts_with('[')) inDefaultGroup = trimmed == "[Default Applications]";
    const std::size_t equals = trimmed.find('=');
    const bool entry = inDefaultGroup && !trimmed.starts_with('#') && equals != std::string_view::npos;
    bool concerned = false;
    for (const std::string& type : kTypes) {
      concerned = concerned || (entry && Trim(trimmed.substr(0, equals)) == type);
    }
    if (!concerned) kept.push_back(line);
  }
  return kept;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t at = 0;
  for (const std::string& line : whole) {
    if (at < part.size() && part[at] == line) ++at;
  }
  return at == part.size();
}

std::vector<std::string> Without(std::vector<std::string> list, const std::string& item) {
  std::erase(list, item);
  return list;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(vel::fuzz::Bytes(data, size));
  const std::string added = vel::desktop::AddDefaultHandler(text, kTypes, kVel);
  const std::string removed = vel::desktop::RemoveDefaultHandler(text, kTypes, kVel);
  const std::vector<std::string> untouched = UntouchedLines(text);
  FUZZ_PROMISE(IsSubsequence(untouched, Lines(added)));
  FUZZ_PROMISE(IsSubsequence(untouched, Lines(removed)));
  for (const std::string& type : kTypes) {
    const std::vector<std::string> before = vel::desktop::DefaultHandlers(text, type);
    const std::vector<std::string> after = vel::desktop::DefaultHandlers(added, type);
    FUZZ_PROMISE(!after.empty() && after.front() == kVel);
    FUZZ_PROMISE(Without(after, kVel) == Without(before, kVel));
    FUZZ_PROMISE(!Contains(vel::desktop::DefaultHandlers(removed, type), kVel));
  }
  return 0;
}
