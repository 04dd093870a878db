// The graphics a browser view keeps while its tab is in the background.
#pragma once

class QWebEngineView;

namespace vel::qt {

// Lets the scene graph that shows `view`'s page (its nodes and textures) go
// whenever the view is hidden; it is built again, from the page's last
// frame, when the view is shown. The page itself is untouched: it keeps
// running, at its size, while hidden. Under Qt Quick's software renderer
// this frees nothing: there the view's pixel buffers (the engine's output,
// its copy for Qt, the widget's image) change only with the view's size.
void ReleaseGraphicsWhileHidden(QWebEngineView& view);

}  // namespace vel::qt
