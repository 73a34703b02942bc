#pragma once

#include "ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one lit. A tap right of the lit
// dot moves one page on, left of it one back, and sends ValueChanged.
class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const gfx::Rect& frame);

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    // Clamped to the pages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    bool defersCurrentPageDisplay() const { return defers_; }
    void setDefersCurrentPageDisplay(bool on) { defers_ = on; }
    void updateCurrentPageDisplay();
    gfx::Color pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(gfx::Color c) { dotColor_ = c, setNeedsDisplay(); }
    gfx::Color currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(gfx::Color c) { currentColor_ = c, setNeedsDisplay(); }

    gfx::Size sizeForNumberOfPages(int n) const;
    gfx::Rect rectForDot(int page) const;

    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    static constexpr double kDot = 7;
    static constexpr double kSpacing = 9;

private:
    int pages_ = 0;
    int current_ = 0;
    int displayed_ = 0;
    bool hidesForSinglePage_ = false;
    bool defers_ = false;
    gfx::Color dotColor_ = gfx::Color::white(1, 0.35);
    gfx::Color currentColor_ = gfx::Color::whiteColor();
};

} // namespace ui
