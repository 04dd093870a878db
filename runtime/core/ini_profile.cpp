#include "runtime/core/ini_profile.h"

#include <cstddef>

namespace vel::ini {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";

// ---------------------------------------------------------------------------
// GBK bytes.

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

bool IsTrailByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// 2 when a GBK double-byte character starts at text[i], else 1. A lead byte
// without a valid second byte stands alone.
std::size_t CharLength(std::string_view text, std::size_t i) {
  if (IsLeadByte(text[i]) && i + 1 < text.size() && IsTrailByte(text[i + 1])) return 2;
  return 1;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names are equal when they hold the same characters, ASCII letters compared
// without case. Double-byte characters are compared as they stand.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size()) {
    const std::size_t length = CharLength(a, i);
    if (length == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Position of the first "]" that is a character of its own, or npos.
std::size_t FindClosingBracket(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == ']') return i;
  }
  return std::string_view::npos;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// ---------------------------------------------------------------------------
// Lines.

// One line of the text: its content is [begin, end); the next line starts at next.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  bool Terminated() const { return next > end; }
};

Line LineAt(std::string_view text, std::size_t begin) {
  Line line{begin, text.find_first_of("\r\n", begin), 0};
  if (line.end == std::string_view::npos) {
    line.end = text.size();
    line.next = text.size();
  } else if (text[line.end] == '\r' && line.end + 1 < text.size() && text[line.end + 1] == '\n') {
    line.next = line.end + 2;
  } else {
    line.next = line.end + 1;
  }
  return line;
}

std::size_t FirstLineStart(std::string_view text) {
  return text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;       // trimmed section or key name
  std::size_t valueBegin = 0;  // key lines: first byte of the value in the text
  std::string_view value;      // key lines: trimmed value, quotes kept
};

ParsedLine ParseLine(std::string_view text, const Line& line) {
  const std::string_view content = text.substr(line.begin, line.end - line.begin);
  const std::string_view body = TrimBlanks(content);
  if (body.starts_with('[')) {
    const std::size_t close = FindClosingBracket(body);
    if (close == std::string_view::npos) return {};
    return {LineKind::Section, TrimBlanks(body.substr(1, close - 1)), 0, {}};
  }
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return {};
  std::size_t valueBegin = equals + 1;
  while (valueBegin < content.size() && IsBlank(content[valueBegin])) ++valueBegin;
  return {LineKind::Key, TrimBlanks(content.substr(0, equals)), line.begin + valueBegin,
          TrimBlanks(content.substr(valueBegin))};
}

bool HasContent(std::string_view text, const Line& line) {
  return !TrimBlanks(text.substr(line.begin, line.end - line.begin)).empty();
}

// ---------------------------------------------------------------------------
// Finding a key.

struct KeySearch {
  bool sectionFound = false;
  bool keyFound = false;
  Line keyLine;          // when keyFound
  ParsedLine key;        // when keyFound
  Line lastContentLine;  // when sectionFound: the section's last non-blank line
};

// One pass over the text, ending at the key or at the end of its section.
KeySearch FindKey(std::string_view text, std::string_view section, std::string_view key) {
  KeySearch search;
  bool inSection = false;
  for (std::size_t pos = FirstLineStart(text); pos < text.size();) {
    const Line line = LineAt(text, pos);
    pos = line.next;
    const ParsedLine parsed = ParseLine(text, line);
    if (parsed.kind == LineKind::Section) {
      if (search.sectionFound) break;
      inSection = NamesEqual(parsed.name, section);
      search.sectionFound = inSection;
    }
    if (!inSection) continue;
    if (parsed.kind == LineKind::Key && NamesEqual(parsed.name, key)) {
      search.keyFound = true;
      search.keyLine = line;
      search.key = parsed;
      break;
    }
    if (HasContent(text, line)) search.lastContentLine = line;
  }
  return search;
}

// ---------------------------------------------------------------------------
// Writing.

bool HoldsLineBreakOrZero(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append(kNewLine);
  return line;
}

std::string ReplaceValue(std::string_view text, const KeySearch& search, std::string_view value) {
  std::string result;
  result.reserve(text.size() + value.size());
  result.append(text.substr(0, search.key.valueBegin));
  result.append(value);
  result.append(text.substr(search.keyLine.end));
  return result;
}

std::string InsertKey(std::string_view text, const Line& after, std::string_view key,
                      std::string_view value) {
  std::string result;
  result.reserve(text.size() + key.size() + value.size() + 5);
  result.append(text.substr(0, after.next));
  if (!after.Terminated()) result.append(kNewLine);
  result.append(KeyLine(key, value));
  result.append(text.substr(after.next));
  return result;
}

bool EndsWithLineBreak(std::string_view text) {
  return text.ends_with('\n') || text.ends_with('\r');
}

// The content of the text's last line, without its line end.
std::string_view LastLine(std::string_view text) {
  if (text.ends_with(kNewLine)) {
    text.remove_suffix(kNewLine.size());
  } else if (EndsWithLineBreak(text)) {
    text.remove_suffix(1);
  }
  const std::size_t lastBreak = text.find_last_of("\r\n");
  return lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1);
}

// A new section goes at the end, after a blank line that parts it from the
// text before it.
std::string AppendSection(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
  std::string result(text);
  const std::string_view body = text.substr(FirstLineStart(text));
  if (!body.empty()) {
    if (!EndsWithLineBreak(body)) result.append(kNewLine);
    if (!TrimBlanks(LastLine(body)).empty()) result.append(kNewLine);
  }
  result.append("[").append(section).append("]").append(kNewLine);
  result.append(KeyLine(key, value));
  return result;
}

}  // namespace

std::string ReadValue(std::string_view text, std::string_view section, std::string_view key) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (section.empty() || key.empty()) return {};
  const KeySearch search = FindKey(text, section, key);
  if (!search.keyFound) return {};
  return std::string(Unquote(search.key.value));
}

bool CanWrite(std::string_view section, std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (section.empty() || key.empty()) return false;
  if (HoldsLineBreakOrZero(section) || HoldsLineBreakOrZero(key) || HoldsLineBreakOrZero(value)) {
    return false;
  }
  if (key.find('=') != std::string_view::npos || key.starts_with('[')) return false;
  // The "]" of the section line must close it: no "]" within the name, and no
  // lone lead byte at its end that would take the "]" as its second byte.
  const std::string header = std::string(section) + "]";
  return FindClosingBracket(header) == section.size();
}

std::string WriteValue(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value) {
  if (!CanWrite(section, key, value)) return std::string(text);
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  const KeySearch search = FindKey(text, section, key);
  if (search.keyFound) return ReplaceValue(text, search, value);
  if (search.sectionFound) return InsertKey(text, search.lastContentLine, key, value);
  return AppendSection(text, section, key, value);
}

}  // namespace vel::ini
