// A browser whose renderer process died shows "此页面已崩溃" with a button
// that loads the page again, in place of the empty page.
#pragma once

class QWebEngineView;

namespace vel::qt {

void ShowNoticeWhenRendererDies(QWebEngineView* view);

}  // namespace vel::qt
