/*
 * Turns a decoded request path into a reply. RelativePath first strips the path to plain segments,
 * then Resolve canonicalises it under the root, following symbolic links. InsideRoot checks the
 * real location, and a directory is replaced by its index.html. Get maps the outcome to 403, 404
 * or 500, or to 200 with the file's bytes. The canonical root is fixed at construction; if it is
 * empty, every lookup is Missing.
 */
#include "server/file_site.h"

#include <optional>
#include <system_error>

#include "server/content_types.h"
#include "server/file_bytes.h"

namespace velsite {
namespace {

FileReply ErrorReply(int status, std::string_view text) {
  return {status, "text/plain; charset=utf-8", std::string(text) + "\n"};
}

// The path below the root, or nothing when the request path could leave it.
std::optional<std::filesystem::path> RelativePath(std::string_view requestPath) {
  // A NUL byte is refused outright because it could not be carried through to the filesystem as
  // part of the name.
  if (!requestPath.starts_with('/') || requestPath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::size_t begin = 1;
  // The bound is <= so that the text after the last '/' is also handled; "/" yields an empty
  // relative path, which is the root itself.
  while (begin <= requestPath.size()) {
    std::size_t end = requestPath.find('/', begin);
    if (end == std::string_view::npos) end = requestPath.size();
    const std::string_view segment = requestPath.substr(begin, end - begin);
    if (segment == "..") return std::nullopt;
    // Empty and "." segments are dropped: "/wg//./wg.txt" becomes "wg/wg.txt".
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    begin = end + 1;
  }
  return relative;
}

}  // namespace

FileSite::FileSite(const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(root, error);
  // If canonical fails or the path is not a directory, root_ stays empty and Valid() is false.
  if (!error && std::filesystem::is_directory(canonical, error)) root_ = std::move(canonical);
}

FileReply FileSite::Get(std::string_view requestPath) const {
  std::filesystem::path file;
  switch (Resolve(requestPath, file)) {
    case Lookup::Refused:
      return ErrorReply(403, "403 Forbidden");
    case Lookup::Missing:
      return ErrorReply(404, "404 Not Found");
    case Lookup::Found:
      break;
  }
  std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) return ErrorReply(500, "500 Cannot read the file");
  // The content type comes from the canonical path, so for a symbolic link the target's extension
  // decides.
  return {200, ContentTypeFor(file.filename().string()), std::move(*bytes)};
}

FileSite::Lookup FileSite::Resolve(std::string_view requestPath,
                                   std::filesystem::path& file) const {
  if (!Valid()) return Lookup::Missing;
  const std::optional<std::filesystem::path> relative = RelativePath(requestPath);
  if (!relative) return Lookup::Refused;
  std::error_code error;
  // canonical fails for a path that does not exist, which makes it a 404 rather than a 403.
  std::filesystem::path candidate = std::filesystem::canonical(root_ / *relative, error);
  if (error) return Lookup::Missing;
  if (!InsideRoot(candidate)) return Lookup::Refused;
  if (std::filesystem::is_directory(candidate, error)) {
    // index.html is canonicalised and checked again because it may itself be a link that leads out
    // of the root.
    candidate = std::filesystem::canonical(candidate / "index.html", error);
    if (error) return Lookup::Missing;
    if (!InsideRoot(candidate)) return Lookup::Refused;
  }
  // Rejects anything that is not a regular file, such as a FIFO, a device, or a directory that has
  // no index.html.
  if (!std::filesystem::is_regular_file(candidate, error)) return Lookup::Missing;
  file = std::move(candidate);
  return Lookup::Found;
}

// Compares whole path components, so a root of /srv/site does not contain /srv/site2.
bool FileSite::InsideRoot(const std::filesystem::path& canonicalPath) const {
  auto inside = canonicalPath.begin();
  for (const auto& part : root_) {
    if (inside == canonicalPath.end() || *inside != part) return false;
    ++inside;
  }
  return true;
}

}  // namespace velsite
