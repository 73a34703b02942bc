/*
 * Chooses which image to show and where it goes within the view. The setters ask for a redraw only
 * when the visible picture can change; drawRect then picks the normal or highlighted image and
 * places it by content mode, or draws a placeholder for a name that failed to load.
 */
#include "ui/ImageView.h"

#include <algorithm>

#include "gfx/Image.h"

namespace ui {

namespace {

// Where an image of size s goes in bounds b under a content mode.
gfx::Rect placeImage(gfx::Size s, const gfx::Rect& b, ContentMode mode) {
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An empty image would divide by zero below.
        if (s.width <= 0 || s.height <= 0) return b;
        const double sx = b.width() / s.width, sy = b.height() / s.height;
        // A 100 by 50 image in a 200 by 200 view has ratios 2 and 4. Fit takes 2, giving 200 by
        // 100 with bands above and below; fill takes 4, giving 400 by 200, which runs past both
        // sides.
        const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = s.width * k, h = s.height * k;
        return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    default:
        break;
    }
    // The remaining modes keep the image's own size. It starts centred, and each mode replaces
    // only the axis it pins to an edge.
    double x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
    switch (mode) {
    case ContentMode::Top:
        y = b.minY();
        break;
    case ContentMode::Bottom:
        y = b.maxY() - s.height;
        break;
    case ContentMode::Left:
        x = b.minX();
        break;
    case ContentMode::Right:
        x = b.maxX() - s.width;
        break;
    case ContentMode::TopLeft:
        x = b.minX(), y = b.minY();
        break;
    case ContentMode::TopRight:
        x = b.maxX() - s.width, y = b.minY();
        break;
    case ContentMode::BottomLeft:
        x = b.minX(), y = b.maxY() - s.height;
        break;
    case ContentMode::BottomRight:
        x = b.maxX() - s.width, y = b.maxY() - s.height;
        break;
    default:
        break;
    }
    return {x, y, s.width, s.height};
}

} // namespace

ImageView::ImageView() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(std::shared_ptr<const gfx::Image> image,
                     std::shared_ptr<const gfx::Image> highlightedImage)
    : image_(std::move(image)), highlightedImage_(std::move(highlightedImage)) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    // Reads the member, since the parameter has been moved from. Without an image the frame stays
    // as it was.
    if (image_) setFrame({0, 0, image_->size().width, image_->size().height});
}

void ImageView::setImage(std::shared_ptr<const gfx::Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    missingName_.clear();
    setNeedsDisplay();
}

void ImageView::setImageNamed(const std::string& name) {
    auto image = gfx::Image::named(name);
    setImage(image);
    // Must follow setImage, which clears the name when the image changes.
    if (!image) missingName_ = name;
}

void ImageView::setHighlightedImage(std::shared_ptr<const gfx::Image> image) {
    highlightedImage_ = std::move(image);
    if (highlighted_) setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    // Without a highlighted image both states draw the same picture, so no redraw is needed.
    if (highlightedImage_) setNeedsDisplay();
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    return image_ ? image_->size() : gfx::Size{};
}

void ImageView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // Falls back to the normal image when highlighted without a picture for it.
    const auto& img = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (!img) {
        if (!missingName_.empty()) gfx::drawPlaceholder(ctx, bounds());
        return;
    }
    // A stretchable image always fills the view.
    const gfx::Rect r = img->isStretchable() ? bounds() : placeImage(img->size(), bounds(), contentMode());
    img->drawInRect(ctx, r, 1);
}

} // namespace ui
