#pragma once

#include "ui/PageControl.h"

// The stock detail pager's dots: the first dot, the search page's, is the
// app's own magnifier picture ("1_searchdot2.png" while the search page is
// current, "1_searchdot.png" otherwise); the others are plain dots.
class kpPageControl : public ui::PageControl {
public:
    using ui::PageControl::PageControl;

    void setCurrentPage(int page);
    void updateDots() { setNeedsDisplay(); }
    // The picture dot 0 shows now.
    const char* firstDotImageName() const;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
};
