// Content types of the files the site serves, by file name extension.
#pragma once

#include <string>
#include <string_view>

namespace velsite {

// "text/html; charset=utf-8" for ".html"; files of unknown kinds are
// "application/octet-stream". Text files other than HTML carry no charset:
// the server files are GBK and are served byte for byte.
std::string ContentTypeFor(std::string_view fileName);

}  // namespace velsite
