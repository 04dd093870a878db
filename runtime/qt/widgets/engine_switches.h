// The switches the web engine starts with. Besides the Chinese language,
// they set the engine's process model for players who keep many tabs of a
// few game sites open all day: the tabs of one site share one renderer
// process, and past a small number of renderers, pages of different sites
// share them too. Pages in background tabs keep running (no switch that
// freezes, throttles or discards them goes in).
#pragma once

#include <string>

namespace vel::qt {

// Renderer processes the engine starts at most before pages share them.
inline constexpr int kRendererProcessLimit = 4;

// The switches in `given` (the user's QTWEBENGINE_CHROMIUM_FLAGS), with
// ours added where `given` does not already decide the same thing.
std::string EngineSwitches(const std::string& given);

}  // namespace vel::qt
