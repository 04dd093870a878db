// Editing the [Default Applications] group of a mimeapps.list file (the
// freedesktop.org MIME applications associations file) as text, so that every
// line the edit does not concern stays exactly as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vel::desktop {

// Puts desktopId first in the default list of each MIME type, keeping the
// handlers already listed after it. A type without an entry gets one at the
// end of the first [Default Applications] group; a file without that group
// gets it at its end.
std::string AddDefaultHandler(std::string_view text, const std::vector<std::string>& mimeTypes,
                              const std::string& desktopId);

// Takes desktopId out of the default lists of the MIME types; an entry that
// names nothing else is removed, one that names other handlers keeps them.
std::string RemoveDefaultHandler(std::string_view text, const std::vector<std::string>& mimeTypes,
                                 const std::string& desktopId);

// The handlers that the first entry of mimeType in [Default Applications]
// names, in order; empty when there is none.
std::vector<std::string> DefaultHandlers(std::string_view text, const std::string& mimeType);

}  // namespace vel::desktop
