#pragma once

#include <memory>

#include "ui/View.h"

namespace html {
class HtmlDocument;
}

namespace ui {

// The page of a web view, inside its scroll view: as large as the page at
// its scale, drawing only what is asked for.
class WebViewPageView : public View {
public:
    WebViewPageView();
    ~WebViewPageView() override;

    void setDocument(std::shared_ptr<html::HtmlDocument> document, double scale);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<html::HtmlDocument> document_;
    double scale_ = 1;
};

} // namespace ui
