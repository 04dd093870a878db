// Fullscreen: a page's request for fullscreen (a game's
// element.requestFullscreen()) shows the page alone on the whole screen until
// the page leaves it or the user presses Esc or F11; otherwise F11 toggles
// the window's fullscreen.
#pragma once

class QWebEngineView;

namespace vel::qt {

void AllowFullScreen(QWebEngineView* view);

}  // namespace vel::qt
