#pragma once

#include "gfx/Image.h"
#include "ui/View.h"

#include <memory>

// A background of three pictures: the left and right corners at their own
// size, and the centre picture repeated in strips one point wide between
// them.
class KTUIMainTitlebkView : public ui::View {
public:
    using ui::View::View;

    const gfx::ImagePtr& leftCorner() const { return leftCorner_; }
    void setLeftCorner(gfx::ImagePtr image) { leftCorner_ = std::move(image), setNeedsDisplay(); }
    const gfx::ImagePtr& centerImage() const { return center_; }
    void setCenterImage(gfx::ImagePtr image) { center_ = std::move(image), setNeedsDisplay(); }
    const gfx::ImagePtr& rightCorner() const { return rightCorner_; }
    void setRightCorner(gfx::ImagePtr image) { rightCorner_ = std::move(image), setNeedsDisplay(); }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    gfx::ImagePtr leftCorner_, center_, rightCorner_;
};
