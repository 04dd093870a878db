// Tab captions are cut to a number of GBK bytes, never inside a character.
#pragma once

#include <string>

#include "runtime/runtime_services.h"

namespace vel {

// The longest start of text whose GBK form has at most maxBytes bytes.
std::string CutToGbkBytes(const Runtime& rt, const std::string& text, std::size_t maxBytes);

}  // namespace vel
