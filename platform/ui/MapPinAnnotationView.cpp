/*
 * Supplies a drawn pin as the default image and keeps the view standing on its bottom edge. The
 * constructor, the colour setter and the image setter all pass through the base class's setImage,
 * with ownImage_ recording whether a caller's image is in place. Drawn pins are cached per colour
 * and shared between views.
 */
#include "ui/MapPinAnnotationView.h"

#include <array>
#include <cmath>

#include "gfx/Context.h"
#include "ui/Animation.h"

namespace ui {

MapPinAnnotationView::MapPinAnnotationView(std::shared_ptr<MapAnnotation> annotation,
                                           std::string reuseIdentifier)
    : MapAnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    MapAnnotationView::setImage(pinImage(pinColor_));
    // Half the height upwards puts the bottom edge on the mark's point: -17 for a view 34 points
    // high.
    setCenterOffset({0, -bounds().height() / 2});
}

void MapPinAnnotationView::setPinColor(MapPinColor color) {
    pinColor_ = color;
    // With a caller's image in place the colour is merely remembered, and shows once that image is
    // set to null. Drawn pins share one size, so the offset still fits.
    if (!ownImage_) MapAnnotationView::setImage(pinImage(color));
}

void MapPinAnnotationView::setImage(gfx::ImagePtr image) {
    // Noted before the pointer is moved from on the next line.
    ownImage_ = image != nullptr;
    MapAnnotationView::setImage(image ? std::move(image) : pinImage(pinColor_));
    setCenterOffset({0, -bounds().height() / 2});
}

void MapPinAnnotationView::didAddToMap() {
    if (!animatesDrop_) return;
    // The pin falls from above the map's top edge onto its place.
    Animation::beginAnimations(kDropAnimation);
    Animation::setAnimationDuration(kDropDuration);
    Animation::setAnimationCurve(AnimationCurve::EaseIn);
    Animation::commitAnimations();
}

gfx::ImagePtr MapPinAnnotationView::pinImage(MapPinColor color) {
    static std::array<gfx::ImagePtr, 3> made;
    // A reference to the cache slot, so the assignment at the end fills it. The enum value is the
    // index; a further colour needs a larger array.
    auto& image = made[static_cast<int>(color)];
    if (image) return image;
    const gfx::Color fill = color == MapPinColor::Green    ? gfx::Color::hex(0x2E9E4A)
                            : color == MapPinColor::Purple ? gfx::Color::hex(0x8E44AD)
                                                           : gfx::Color::hex(0xD0342C);
    constexpr double w = 24, h = 34, r = 10;
    gfx::BitmapContext ctx(w, h, 2);
    // A round head on a point: the tip at the bottom centre.
    ctx.setShadow({0, 1}, 2, gfx::Color::black().withAlpha(0.35));
    ctx.beginPath();
    ctx.moveTo(w / 2, h - 1);
    const double cy = r + 2;
    const double a = std::asin(0.55);
    // The arc leaves a gap of 2a, about 67 degrees, facing the tip. Since sin(a) is 0.55 and the
    // radius 10, the sides leave the head 5.5 points either side of the middle.
    ctx.addArc(w / 2, cy, r, M_PI / 2 + a, M_PI / 2 - a + 2 * M_PI, true);
    ctx.closePath();
    ctx.setFillColor(fill);
    ctx.fillPath();
    ctx.clearShadow();
    ctx.setFillColor(gfx::Color::whiteColor());
    ctx.fillEllipseInRect({w / 2 - 4, cy - 4, 8, 8});
    image = ctx.image();
    return image;
}

} // namespace ui
