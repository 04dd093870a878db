// FontGeneratorWindow: turns the text of a small input box into text art,
// one character per dark pixel of the box as drawn and one blank per light one.
#pragma once

#include <string>

#include "download/maker_site.h"
#include "runtime/runtime_services.h"
#include "tools/tool_windows.h"

namespace vel {

// FontGeneratorWindowForm is declared with the other tool windows.

// A pixel is ink when its packed 0xRRGGBB colour is below this.
inline constexpr std::uint32_t kInkThreshold = 0x7FFFFF;

void ResizeInputWidth(Runtime& rt);
void ResizeInputHeight(Runtime& rt);
void GenerateTextArt(Runtime& rt);

}  // namespace vel
