/*
 * Cuts the host from an address: it starts after any "://" and ends before the next ":" or "/", or
 * runs to the end of the text.
 */
#include "download/maker_site.h"

namespace vel {

std::string SiteHostName(const std::string& siteAddress) {
  const std::size_t scheme = siteAddress.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = siteAddress.find_first_of(":/", start);
  return siteAddress.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace vel
