/*
 * Registers extra request paths on the HttpSite, each with a producer that runs at every request.
 * These are every regular file under the generated root at its relative path, plus the two fixed
 * /wg paths taken from option files.
 */
#include "server/site_extras.h"

#include <filesystem>

#include "server/content_types.h"
#include "server/file_bytes.h"

namespace velsite {
namespace {

namespace fs = std::filesystem;

// The content type depends only on the file name. A file that cannot be read gives no reply, which
// leaves the answer to the HttpSite.
std::optional<FileReply> FileAnswer(const fs::path& file) {
  std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  return FileReply{200, ContentTypeFor(file.filename().string()), std::move(*bytes)};
}

void ServeGeneratedFiles(HttpSite& http, const fs::path& root) {
  std::error_code error;
  // The directory is walked only once, when ServeExtras runs, so files added later get no path.
  // Errors from the walk are reported through error instead of being thrown.
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path file = it->path();
    // For example root/plugins/a.zip is served as /plugins/a.zip; generic_string uses '/' as the
    // separator on every platform.
    http.Produce("/" + fs::relative(file, root, error).generic_string(),
                 [file] { return FileAnswer(file); });
  }
}

// The file is read at each request, so that it can change between requests.
void ServeFileAs(HttpSite& http, const std::string& requestPath, const fs::path& file) {
  http.Produce(requestPath, [file]() -> std::optional<FileReply> {
    if (std::optional<FileReply> reply = FileAnswer(file)) return reply;
    return FileReply{404, "text/plain; charset=utf-8", "404 Not Found\n"};
  });
}

}  // namespace

void ServeExtras(HttpSite& http, const SiteOptions& options) {
  if (!options.generatedRoot.empty()) ServeGeneratedFiles(http, options.generatedRoot);
  if (!options.wgFile.empty()) ServeFileAs(http, "/wg/wg.txt", options.wgFile);
  if (!options.velExeFile.empty()) ServeFileAs(http, "/wg/vel.exe", options.velExeFile);
}

}  // namespace velsite
