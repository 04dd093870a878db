/*
 * Maps a file name to its Content-Type value by testing each known extension, in table order,
 * against the end of the name with ASCII capitals folded to lower case. The first match wins, and
 * a name that matches none gets application/octet-stream.
 */
#include "server/content_types.h"

#include <array>
#include <utility>

namespace velsite {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".txt", "text/plain"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".gif", "image/gif"},
    {".ico", "image/x-icon"},
    {".zip", "application/zip"},
    {".exe", "application/octet-stream"},
    {".edb", "application/octet-stream"},
}};

// Only ASCII capitals in text are folded, so every suffix must be written in lower case; a text
// exactly as long as the suffix, such as ".png", still matches.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string ContentTypeFor(std::string_view fileName) {
  for (const auto& [extension, type] : kTypes) {
    if (EndsWithIgnoringCase(fileName, extension)) return std::string(type);
  }
  // Any name not matched above, including one with no extension at all, ends up here.
  return "application/octet-stream";
}

}  // namespace velsite
