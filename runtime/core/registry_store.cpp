/*
 * Stores registry string values in a .reg-style text file. Document splits the file into raw lines
 * and keeps a parsed Line for each, index for index. Edits change both lists together, and Text
 * joins the raw lines back, so every untouched byte is written out as read. Each public call
 * rereads the whole file. WriteValue validates its arguments first, then reads the file (missing
 * counts as empty), makes the directories, edits the Document and replaces the file atomically.
 */
#include "runtime/core/registry_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/core/atomic_file.h"

namespace vel::registry {
namespace {

// Stands in for the contents of an empty or missing store, so a new file starts with this header
// line.
constexpr std::string_view kFileHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// ---------------------------------------------------------------------------
// Names.

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only ASCII A-Z, byte by byte. UTF-8 bytes are 0x80 and up and are compared unchanged, so
// names of different byte lengths never match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// `key` itself or a key below it.
bool IsKeyOrBelow(std::string_view candidate, std::string_view key) {
  // A longer candidate is cut only when a backslash follows at the key's length. "A\B\C" below
  // "a\b" is cut to "A\B" and matches; "A\BC" is not cut, differs in size and fails.
  if (candidate.size() > key.size() && candidate[key.size()] == '\\') {
    candidate = candidate.substr(0, key.size());
  }
  return SameName(candidate, key);
}

bool HasLineBreakOrZero(std::string_view text) {
  // The explicit length 3 puts the zero byte into the set; a plain literal would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
  // Refuses empty keys, keys with line breaks or zero bytes, keys starting with "-", and keys
  // starting or ending with a blank or tab.
  return !key.empty() && !HasLineBreakOrZero(key) && key.front() != '-' &&
         kBlanks.find(key.front()) == std::string_view::npos &&
         kBlanks.find(key.back()) == std::string_view::npos;
}

// ---------------------------------------------------------------------------
// Lines.

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Example: a"b\c becomes "a\"b\\c" with the outer quotes added.
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string ValueLine(std::string_view name, std::string_view value) {
  // The empty name is the default value and is written as @.
  return (name.empty() ? std::string("@") : Quote(name)) + "=" + Quote(value);
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Example: "  ab \t" gives "ab"; a text of blanks only gives an empty view.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && kBlanks.find(text[pos]) != std::string_view::npos) ++pos;
}

// Reads the quoted text that starts at text[pos]; leaves pos after the
// closing quote. An escape other than \\ and \" is kept as written.
std::optional<std::string> ParseQuoted(std::string_view text, size_t& pos) {
  std::string result;
  // Expects text[pos] to be the opening quote. With no closing quote it returns nullopt and leaves
  // pos where it was.
  for (size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      pos = i + 1;
      return result;
    }
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) ++i;
    result += text[i];
  }
  return std::nullopt;
}

struct Line {
  // Other covers blank lines, the header, comments and any line that does not parse; these are
  // kept only as raw text.
  enum class Kind { Other, Section, Value };
  Kind kind = Kind::Other;
  std::string key;                  // Section: the key path
  std::string name;                 // Value: "" for the default value
  std::optional<std::string> data;  // Value: the text of a string value
};

Line ParseSection(std::string_view text) {
  Line line;
  // A line like "[abc" without the closing bracket stays Other; "[]" is a section with an empty
  // key.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    line.kind = Line::Kind::Section;
    line.key = text.substr(1, text.size() - 2);
  }
  return line;
}

// "Name"=... or @=...; the data is kept only when it is one quoted string.
Line ParseValue(std::string_view text) {
  Line line;
  size_t pos = 0;
  std::optional<std::string> name;
  // ParseLine calls this only with non-empty text that starts with '"' or '@', so front() is
  // always valid.
  if (text.front() == '@') {
    name = std::string();
    pos = 1;
  } else {
    name = ParseQuoted(text, pos);
  }
  SkipBlanks(text, pos);
  // A quoted name with no "=" after it makes the whole line Other.
  if (!name || pos >= text.size() || text[pos] != '=') return line;
  line.kind = Line::Kind::Value;
  line.name = *name;
  ++pos;
  SkipBlanks(text, pos);
  // A value such as dword:... or hex:... is still a Value line, but data stays nullopt; Read then
  // reports it as absent.
  if (pos >= text.size() || text[pos] != '"') return line;
  auto data = ParseQuoted(text, pos);
  SkipBlanks(text, pos);
  // Text after the closing quote also leaves data nullopt. If the value's quote never closes, pos
  // stays at the quote and this check fails too.
  if (pos == text.size()) line.data = std::move(data);
  return line;
}

std::string_view WithoutCarriageReturn(std::string_view raw) {
  // Lines keep their '\r' in lines_; it is removed here only for parsing.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw;
}

bool IsBlank(std::string_view raw) { return TrimBlanks(WithoutCarriageReturn(raw)).empty(); }

Line ParseLine(std::string_view raw) {
  const std::string_view text = TrimBlanks(WithoutCarriageReturn(raw));
  if (text.empty()) return {};
  if (text.front() == '[') return ParseSection(text);
  if (text.front() == '"' || text.front() == '@') return ParseValue(text);
  return {};
}

// The lines of a text without their '\n'; a text that ends with '\n' ends
// with an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  // Example: "a\nb\n" gives ["a", "b", ""], and "" gives [""]. Text joins the lines with '\n'
  // again, which rebuilds the same bytes.
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// ---------------------------------------------------------------------------
// The file as a list of lines, edited in place.

class Document {
 public:
  explicit Document(std::string_view contents) {
    // The mark is remembered and put back by Text; it never becomes part of the first line.
    if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      byteOrderMark_ = true;
      contents.remove_prefix(kByteOrderMark.size());
    }
    if (contents.empty()) contents = kFileHeader;
    // One CRLF anywhere makes every new line end in "\r", so the file keeps CRLF endings after the
    // join.
    lineEnd_ = contents.find("\r\n") != std::string_view::npos ? "\r" : "";
    lines_ = SplitLines(contents);
    parsed_.reserve(lines_.size());
    for (const auto& raw : lines_) parsed_.push_back(ParseLine(raw));
  }

  std::string Text() const {
    std::string text = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) text += '\n';
      text += lines_[i];
    }
    return text;
  }

  std::optional<std::string> Read(std::string_view key, std::string_view name) const {
    const size_t index = FindValue(key, name);
    if (index == kNone) return std::nullopt;
    // Gives nullopt both for a missing value and for a value line that is not one string.
    return parsed_[index].data;
  }

  bool HasKey(std::string_view key) const {
    for (const auto& line : parsed_) {
      // Any section line at or below the key counts, whether or not it holds values.
      if (line.kind == Line::Kind::Section && IsKeyOrBelow(line.key, key)) return true;
    }
    return false;
  }

  void Write(std::string_view key, std::string_view name, std::string_view value) {
    if (const size_t index = FindValue(key, name); index != kNone) {
      // The value keeps the spelling of its name, as in the registry.
      const bool crlf = !lines_[index].empty() && lines_[index].back() == '\r';
      // The stored name is used, so writing "PATH" over "Path" keeps "Path".
      Replace(index, ValueLine(parsed_[index].name, value) + (crlf ? "\r" : ""));
    } else if (const size_t end = EndOfLastSection(key); end != kNone) {
      // The value added to an existing section gets the file's line end; valueText passed to
      // AppendSection gets it there instead.
      Insert(end, ValueLine(name, value) + lineEnd_);
    } else {
      AppendSection(key, ValueLine(name, value));
    }
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // The line that gives the value: the last one, as an import would leave it.
  size_t FindValue(std::string_view key, std::string_view name) const {
    // A later section of the same key resets inKey, so a value repeated there overrides the
    // earlier one. With [K] "a"="1" and later [K] "a"="2", the second line's index is returned.
    size_t found = kNone;
    bool inKey = false;
    for (size_t i = 0; i < parsed_.size(); ++i) {
      const Line& line = parsed_[i];
      if (line.kind == Line::Kind::Section) inKey = SameName(line.key, key);
      if (inKey && line.kind == Line::Kind::Value && SameName(line.name, name)) found = i;
    }
    return found;
  }

  // Where a new value of the key goes: after the last value line (or the
  // section line) of the key's last section.
  size_t EndOfLastSection(std::string_view key) const {
    // Blank and comment lines do not move end. With header, blank, [K], "a"="1", blank at 0..4,
    // end is 4, so the new value goes before the trailing blank line.
    size_t end = kNone;
    bool inKey = false;
    for (size_t i = 0; i < parsed_.size(); ++i) {
      const Line& line = parsed_[i];
      if (line.kind == Line::Kind::Section) inKey = SameName(line.key, key);
      if (inKey && line.kind != Line::Kind::Other) end = i + 1;
    }
    return end;
  }

  void AppendSection(std::string_view key, const std::string& valueText) {
    // SplitLines always gives at least one line, so back() is safe. The empty last piece stands
    // for a final newline and is removed before appending.
    const bool endedWithNewline = lines_.back().empty();
    if (endedWithNewline) Erase(lines_.size() - 1);
    // A blank separator goes in only when the last line holds text. A store made from the header
    // alone becomes "header\n\n[K]\n\"a\"=\"v\"\n".
    if (!lines_.empty() && !IsBlank(lines_.back())) Insert(lines_.size(), lineEnd_);
    Insert(lines_.size(), "[" + std::string(key) + "]" + lineEnd_);
    Insert(lines_.size(), valueText + lineEnd_);
    // The closing empty line makes the text end with a newline after the join.
    Insert(lines_.size(), "");
  }

  void Insert(size_t index, std::string raw) {
    const auto at = static_cast<std::ptrdiff_t>(index);
    // Insert, Replace and Erase change both vectors at the same index so they stay aligned.
    parsed_.insert(parsed_.begin() + at, ParseLine(raw));
    lines_.insert(lines_.begin() + at, std::move(raw));
  }

  void Replace(size_t index, std::string raw) {
    parsed_[index] = ParseLine(raw);
    lines_[index] = std::move(raw);
  }

  void Erase(size_t index) {
    const auto at = static_cast<std::ptrdiff_t>(index);
    parsed_.erase(parsed_.begin() + at);
    lines_.erase(lines_.begin() + at);
  }

  std::vector<std::string> lines_;  // without their '\n'; a CRLF line keeps its '\r'
  std::vector<Line> parsed_;        // one per line
  bool byteOrderMark_ = false;
  std::string lineEnd_;  // "\r" in a file with CRLF line ends, else ""
};

// ---------------------------------------------------------------------------
// The store file.

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeDirectory() {
  // The password database is asked only when HOME is unset or empty; "" when it has no entry
  // either.
  if (std::string home = Environment("HOME"); !home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The contents to rewrite: "" for a store that does not exist yet, nullopt
// for one that exists but cannot be read (it must not be overwritten).
std::optional<std::string> ContentsForRewrite(const std::string& path) {
  if (auto contents = files::ReadWhole(path)) return contents;
  struct stat info {};
  // Only ENOENT counts as missing. A file that exists but fails ReadWhole, or a stat failing any
  // other way, gives nullopt.
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return std::string();
  return std::nullopt;
}

bool MakeParentDirectories(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent and needs no directory; existing directories give no error.
  if (parent.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  return !error;
}

}  // namespace

std::string StorePath() {
  if (std::string path = Environment("VEL_REGISTRY"); !path.empty()) return path;
  // A relative XDG_CONFIG_HOME is ignored, as if unset.
  if (std::string config = Environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/') {
    return config + "/vel/registry.reg";
  }
  return HomeDirectory() + "/.config/vel/registry.reg";
}

std::optional<std::string> ReadValue(const std::string& key, const std::string& valueName) {
  const auto contents = files::ReadWhole(StorePath());
  // A missing or unreadable store reads as a missing value.
  if (!contents) return std::nullopt;
  return Document(*contents).Read(key, valueName);
}

bool WriteValue(const std::string& key, const std::string& valueName, const std::string& value) {
  // Checks run before the file is touched, so a refused write leaves the store unchanged.
  if (!IsStorableKey(key) || HasLineBreakOrZero(valueName) || HasLineBreakOrZero(value)) {
    return false;
  }
  const std::string path = StorePath();
  const auto contents = ContentsForRewrite(path);
  if (!contents || !MakeParentDirectories(path)) return false;
  Document document(*contents);
  document.Write(key, valueName, value);
  return files::WriteAtomically(path, document.Text());
}

bool KeyExists(const std::string& key) {
  const auto contents = files::ReadWhole(StorePath());
  // An empty key is always false, as is an unreadable or missing store.
  return contents && !key.empty() && Document(*contents).HasKey(key);
}

}  // namespace vel::registry
