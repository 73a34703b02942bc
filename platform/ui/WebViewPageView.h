#pragma once

#include <functional>
#include <memory>

#include "ui/View.h"

namespace html {
class HtmlDocument;
}

namespace ui {

// The page of a web view, inside its scroll view: as large as the page at
// its scale, drawing only what is asked for. When the page fails while it
// draws (html::HtmlDocument::error()), the failure handler hears of it.
class WebViewPageView : public View {
public:
    WebViewPageView();
    ~WebViewPageView() override;

    void setDocument(std::shared_ptr<html::HtmlDocument> document, double scale);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void setFailureHandler(std::function<void()> handler) { failed_ = std::move(handler); }

private:
    std::shared_ptr<html::HtmlDocument> document_;
    std::function<void()> failed_;
    double scale_ = 1;
};

} // namespace ui
