// The registration server's lines on stderr: "velsite: registration WHAT DETAIL",
// with control characters of the client's bytes shown as '?'.
#pragma once

#include <string>

namespace velsite {

void LogRegistration(const char* what, const std::string& detail = {});

}  // namespace velsite
