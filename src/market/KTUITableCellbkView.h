#pragma once

#include "gfx/Image.h"
#include "ui/View.h"

// The header bar above a pane of the record table: an end piece and a
// one-point middle strip repeated over the rest of the width.
class KTUITableCellbkView : public ui::View {
public:
    explicit KTUITableCellbkView(const gfx::Rect& frame = {});

    void setImgCorner(gfx::ImagePtr image) { imgCorner_ = std::move(image); setNeedsDisplay(); }
    void setImgCenter(gfx::ImagePtr image) { imgCenter_ = std::move(image); setNeedsDisplay(); }
    bool isLeftView() const { return isLeftView_; }
    void setIsLeftView(bool left) { isLeftView_ = left; setNeedsDisplay(); }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    gfx::ImagePtr imgCorner_;
    gfx::ImagePtr imgCenter_;
    bool isLeftView_ = false;
};
