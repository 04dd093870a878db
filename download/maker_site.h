// The maker's web site as the programs name it to the user.
#pragma once

#include <string>

namespace vel {

// The host name of the site's address: "http://host:port/..." gives "host".
std::string SiteHostName(const std::string& siteAddress);

}  // namespace vel
