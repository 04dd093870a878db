// FontGeneratorWindow: turns the text of a small input box into text art,
// one character per dark pixel of the box as drawn and one blank per light one.
#pragma once

#include <string>

#include "runtime/runtime_services.h"
#include "tools/tool_windows.h"

namespace vel {

// FontGeneratorWindowForm is declared with the other tool windows.

// A pixel is ink when its packed 0xRRGGBB colour is below this.
inline constexpr std::uint32_t kInkThreshold = 0x7FFFFF;

// The third line of the input box's first text: "可以`" and the host name
// of the maker's site ("http://host:port" gives "host").
std::string SiteHostName(const std::string& siteAddress);

void ResizeInputWidth(Runtime& rt);
void ResizeInputHeight(Runtime& rt);
void GenerateTextArt(Runtime& rt);

}  // namespace vel
