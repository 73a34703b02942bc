/*
 * Passes taps, with their point unchanged, to the owning web view.
 */
#include "ui/WebViewScrollView.h"

#include "ui/WebView.h"

namespace ui {

void WebViewScrollView::tapAt(gfx::Point p, const Touch&) {
    owner_.tapped(p);
}

} // namespace ui
