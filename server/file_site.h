// The files below the site's root directory, as answers to request paths.
//
// Nothing outside the root is ever served: a path with a ".." segment is
// refused, and a file whose real location (symbolic links followed) is
// outside the root is refused too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velsite {

struct FileReply {
  int status = 404;
  std::string contentType;
  std::string body;
};

class FileSite {
 public:
  // root must be an existing directory; Valid() tells whether it was.
  explicit FileSite(const std::filesystem::path& root);

  bool Valid() const { return !root_.empty(); }
  const std::filesystem::path& Root() const { return root_; }

  // The answer to a GET of a decoded request path such as "/wg/wg.txt". A
  // directory stands for its index.html.
  FileReply Get(std::string_view requestPath) const;

 private:
  enum class Lookup { Found, Missing, Refused };
  Lookup Resolve(std::string_view requestPath, std::filesystem::path& file) const;
  bool InsideRoot(const std::filesystem::path& canonicalPath) const;

  std::filesystem::path root_;  // canonical
};

}  // namespace velsite
