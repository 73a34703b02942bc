/*
 * Draws a text in white over a copy of an image, centred across and a little above the middle,
 * with positions rounded up to whole device pixels.
 */
#include "locator/LBSAnnotationImage.h"

#include <cmath>

#include "gfx/Context.h"
#include "gfx/Text.h"

namespace {
// The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and pass the
// test.
bool isAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}
} // namespace

gfx::ImagePtr annotationImageWithText(const gfx::ImagePtr& image, const std::optional<std::string>& text) {
    if (!image || !text || !isAscii(*text)) return image;
    const gfx::Size size = image->size();
    const double scale = image->scale();
    gfx::BitmapContext ctx(size.width, size.height, scale);
    image->drawInRect(ctx, {0, 0, size.width, size.height});
    const gfx::Font font = gfx::Font::system(12);
    const gfx::Size textSize = gfx::measureText(*text, font);
    // In device pixels: left edge at ceil(width / 2 - text width / 2), the
    // baseline ceil(4 + height / 2 - cap height / 2) above the bottom.
    const double capHeight = font.size() * 0.7;
    // At scale 2, a width of 25 and a text of 13.5 give 5.75 points, or 11.5 pixels, rounded up to
    // 12 and so 6 points.
    const double left = std::ceil((size.width / 2 - textSize.width / 2) * scale) / scale;
    const double baselineUp = std::ceil((4 + size.height / 2 - capHeight / 2) * scale) / scale;
    const double baseline = size.height - baselineUp;
    gfx::drawText(ctx, *text, {left, baseline - font.ascender()}, font, gfx::Color::whiteColor());
    return ctx.image();
}
