#include "runtime/desktop/mime_apps_list.h"

#include <algorithm>
#include <optional>

namespace vel::desktop {
namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The file as lines without their '\n'; a CRLF line keeps its '\r'.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    if (text.empty()) return;
    endedWithNewline_ = text.back() == '\n';
    if (endedWithNewline_) text.remove_suffix(1);
    crlf_ = text.find("\r\n") != std::string_view::npos;
    for (size_t start = 0;;) {
      const size_t end = text.find('\n', start);
      lines_.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  std::string Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
      text += lines_[i];
      if (i + 1 < lines_.size() || endedWithNewline_) text += '\n';
    }
    return text;
  }

  size_t Count() const { return lines_.size(); }
  std::string_view Content(size_t i) const {
    std::string_view line = lines_[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  void Replace(size_t i, const std::string& content) { lines_[i] = WithLineEnd(content); }
  void Erase(size_t i) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i)); }
  void Insert(size_t i, const std::string& content) {
    if (i == lines_.size()) endedWithNewline_ = true;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), WithLineEnd(content));
  }

 private:
  std::string WithLineEnd(const std::string& content) const {
    return crlf_ ? content + '\r' : content;
  }

  std::vector<std::string> lines_;
  bool crlf_ = false;  // the file ends its lines with "\r\n"
  bool endedWithNewline_ = true;
};

bool IsGroupHeader(std::string_view content) {
  const std::string_view line = Trim(content);
  return !line.empty() && line.front() == '[';
}

bool IsDefaultGroupHeader(std::string_view content) { return Trim(content) == kDefaultGroup; }

struct Entry {
  std::string key;
  std::vector<std::string> handlers;
};

// "key=a.desktop;b.desktop;" inside a group; comments and other lines give nothing.
std::optional<Entry> ParseEntry(std::string_view content) {
  const std::string_view line = Trim(content);
  const size_t equals = line.find('=');
  if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return std::nullopt;
  Entry entry{std::string(Trim(line.substr(0, equals))), {}};
  std::string_view rest = line.substr(equals + 1);
  while (!rest.empty()) {
    const size_t semicolon = rest.find(';');
    const std::string_view handler = Trim(rest.substr(0, semicolon));
    if (!handler.empty()) entry.handlers.emplace_back(handler);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  }
  return entry;
}

std::string EntryLine(const Entry& entry) {
  std::string line = entry.key + "=";
  for (const std::string& handler : entry.handlers) line += handler + ";";
  return line;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<std::string> Without(std::vector<std::string> list, const std::string& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  return list;
}

// Calls visit(index, entry) for every entry of a [Default Applications] group
// whose key is one of mimeTypes, last line first, so that visit may erase it.
template <class Visit>
void ForEachDefaultEntry(const Lines& lines, const std::vector<std::string>& mimeTypes,
                         Visit visit) {
  std::vector<std::pair<size_t, Entry>> found;
  bool inDefaultGroup = false;
  for (size_t i = 0; i < lines.Count(); ++i) {
    const std::string_view content = lines.Content(i);
    if (IsGroupHeader(content)) {
      inDefaultGroup = IsDefaultGroupHeader(content);
    } else if (auto entry = inDefaultGroup ? ParseEntry(content) : std::nullopt;
               entry && Contains(mimeTypes, entry->key)) {
      found.emplace_back(i, std::move(*entry));
    }
  }
  for (auto it = found.rbegin(); it != found.rend(); ++it) visit(it->first, it->second);
}

// Where a new entry goes: after the last non-blank line of the first
// [Default Applications] group; nullopt when the file has no such group.
std::optional<size_t> EndOfFirstDefaultGroup(const Lines& lines) {
  std::optional<size_t> end;
  for (size_t i = 0; i < lines.Count(); ++i) {
    const std::string_view content = lines.Content(i);
    if (IsGroupHeader(content)) {
      if (end) return end;
      if (IsDefaultGroupHeader(content)) end = i + 1;
    } else if (end && !Trim(content).empty()) {
      end = i + 1;
    }
  }
  return end;
}

size_t AppendDefaultGroup(Lines& lines) {
  if (lines.Count() > 0 && !Trim(lines.Content(lines.Count() - 1)).empty()) {
    lines.Insert(lines.Count(), "");
  }
  lines.Insert(lines.Count(), std::string(kDefaultGroup));
  return lines.Count();
}

// The first entry of each of the MIME types that has one, with its line.
std::vector<std::pair<size_t, Entry>> FirstEntries(const Lines& lines,
                                                   const std::vector<std::string>& mimeTypes) {
  std::vector<std::pair<size_t, Entry>> firsts;
  ForEachDefaultEntry(lines, mimeTypes, [&](size_t index, const Entry& entry) {
    // Visited last line first: the last visit of a key is its first entry.
    auto it = std::find_if(firsts.begin(), firsts.end(),
                           [&](const auto& first) { return first.second.key == entry.key; });
    if (it != firsts.end())
      *it = {index, entry};
    else
      firsts.emplace_back(index, entry);
  });
  return firsts;
}

void AddMissingEntries(Lines& lines, const std::vector<std::string>& missing,
                       const std::string& desktopId) {
  if (missing.empty()) return;
  const std::optional<size_t> end = EndOfFirstDefaultGroup(lines);
  size_t at = end ? *end : AppendDefaultGroup(lines);
  for (const std::string& type : missing) lines.Insert(at++, EntryLine({type, {desktopId}}));
}

}  // namespace

std::string AddDefaultHandler(std::string_view text, const std::vector<std::string>& mimeTypes,
                              const std::string& desktopId) {
  Lines lines(text);
  const std::vector<std::pair<size_t, Entry>> firsts = FirstEntries(lines, mimeTypes);
  std::vector<std::string> missing;
  for (const std::string& type : mimeTypes) {
    const bool present = std::any_of(firsts.begin(), firsts.end(),
                                     [&](const auto& first) { return first.second.key == type; });
    if (!present && !Contains(missing, type)) missing.push_back(type);
  }
  for (const auto& [index, entry] : firsts) {
    if (!entry.handlers.empty() && entry.handlers.front() == desktopId) continue;
    Entry first{entry.key, Without(entry.handlers, desktopId)};
    first.handlers.insert(first.handlers.begin(), desktopId);
    lines.Replace(index, EntryLine(first));
  }
  AddMissingEntries(lines, missing, desktopId);
  return lines.Text();
}

std::string RemoveDefaultHandler(std::string_view text, const std::vector<std::string>& mimeTypes,
                                 const std::string& desktopId) {
  Lines lines(text);
  ForEachDefaultEntry(lines, mimeTypes, [&](size_t index, const Entry& entry) {
    if (!Contains(entry.handlers, desktopId)) return;
    const Entry kept{entry.key, Without(entry.handlers, desktopId)};
    if (kept.handlers.empty())
      lines.Erase(index);
    else
      lines.Replace(index, EntryLine(kept));
  });
  return lines.Text();
}

std::vector<std::string> DefaultHandlers(std::string_view text, const std::string& mimeType) {
  const std::vector<std::pair<size_t, Entry>> firsts = FirstEntries(Lines(text), {mimeType});
  return firsts.empty() ? std::vector<std::string>{} : firsts.front().second.handlers;
}

}  // namespace vel::desktop
