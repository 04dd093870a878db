// The switches the web engine starts with. Besides the Chinese language,
// they set the engine's process model for players who keep many tabs of a
// few game sites open all day: the tabs of one site share one renderer
// process, and past a small number of renderers, pages of different sites
// share them too. Pages in background tabs keep running: no switch that
// freezes or discards them goes in, and the engine's intensive throttling of
// hidden pages (after five minutes their timers would wake at most once a
// minute) is switched off; hidden pages keep the usual limit of once a
// second.
#pragma once

#include <string>

namespace vel::qt {

// Renderer processes the engine starts at most before pages share them.
inline constexpr int kRendererProcessLimit = 4;

// The engine feature that slows the timers of long-hidden pages.
inline constexpr const char* kIntensiveTimerThrottling = "IntensiveWakeUpThrottling";

// The switches in `given` (the user's QTWEBENGINE_CHROMIUM_FLAGS), with
// ours added where `given` does not already decide the same thing.
std::string EngineSwitches(const std::string& given);

}  // namespace vel::qt
