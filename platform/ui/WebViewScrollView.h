#pragma once

#include "ui/ScrollView.h"

namespace ui {

class WebView;

// The scroll view of a web view: a tap that does not become a drag goes to
// the web view (which follows a link under it).
class WebViewScrollView : public ScrollView {
public:
    explicit WebViewScrollView(WebView& owner) : owner_(owner) {}

protected:
    void tapAt(gfx::Point p, const Touch& touch) override;

private:
    WebView& owner_;
};

} // namespace ui
