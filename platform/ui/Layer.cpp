/*
 * Stores a view's drawing properties and, on a change, asks the owning view to repaint through
 * changed(). The shadow setters repaint even when given the value they already hold; the others
 * return early then.
 */
#include "ui/Layer.h"

#include "ui/View.h"

namespace ui {

void Layer::changed() {
    owner_.setNeedsDisplay();
}

void Layer::setCornerRadius(double radius) {
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    changed();
}
void Layer::setBorderWidth(double width) {
    if (width == borderWidth_) return;
    borderWidth_ = width;
    changed();
}
void Layer::setBorderColor(gfx::Color color) {
    if (color == borderColor_) return;
    borderColor_ = color;
    changed();
}
void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    masksToBounds_ = masks;
    changed();
}
void Layer::setShadowColor(gfx::Color color) {
    shadowColor_ = color;
    changed();
}
void Layer::setShadowOpacity(double opacity) {
    // Held to 0 to 1, so 1.5 is kept as 1 and -0.2 as 0.
    shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
    changed();
}
void Layer::setShadowOffset(gfx::Size offset) {
    shadowOffset_ = offset;
    changed();
}
void Layer::setShadowRadius(double radius) {
    shadowRadius_ = radius;
    changed();
}
void Layer::setZPosition(double z) {
    if (z == zPosition_) return;
    zPosition_ = z;
    changed();
}

} // namespace ui
