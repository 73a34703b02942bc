/*
 * Draws a mark's image and keeps the view's centre consistent while its image or offset changes;
 * subclasses build on this sizing, and the map reuses the view after prepareForReuse.
 */
#include "ui/MapAnnotationView.h"

#include "gfx/Context.h"

namespace ui {

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void MapAnnotationView::setImage(gfx::ImagePtr image) {
    image_ = std::move(image);
    if (image_) {
        // The centre is read before the resize and put back after it, so a larger image grows
        // evenly around the same point. A null image leaves the old size.
        const gfx::Point c = center();
        const gfx::Size s = image_->size();
        setBounds({0, 0, s.width, s.height});
        setCenter(c);
    }
    setNeedsDisplay();
}

void MapAnnotationView::setCenterOffset(gfx::Point offset) {
    const gfx::Point c = center();
    // Takes out the old offset before adding the new one, so the mark's point stays put: going
    // from (0, 0) to (0, -17) lifts the centre by 17.
    setCenter({c.x - centerOffset_.x + offset.x, c.y - centerOffset_.y + offset.y});
    centerOffset_ = offset;
}

void MapAnnotationView::setSelected(bool selected, bool animated) {
    selected_ = selected;
}

void MapAnnotationView::prepareForReuse() {
    selected_ = false;
    setHidden(false);
}

void MapAnnotationView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (image_) image_->drawInRect(context, bounds());
}

} // namespace ui
