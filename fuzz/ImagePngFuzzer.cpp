// Decoding PNG bytes as they come in server replies (pictures, charts), and
// drawing what decodes into a small surface: plainly, stretched, cropped and
// as a mask.
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = gfx::Image::fromPngBytes(data, size);
    if (!image) return 0;
    (void)image->pixel(0, 0);
    (void)image->pixel(image->pixelWidth() - 1, image->pixelHeight() - 1);
    gfx::Surface surface(24, 24, 1);
    gfx::Context ctx(surface);
    image->drawInRect(ctx, gfx::Rect{0, 0, 24, 24});
    image->drawAtPoint(ctx, gfx::Point{2, 2}, 0.5);
    if (auto stretched = image->stretchable(image->size().width / 2, image->size().height / 2))
        stretched->drawInRect(ctx, gfx::Rect{1, 1, 20, 12});
    if (auto part = image->cropped(gfx::Rect{0, 0, 3, 3})) part->drawAtPoint(ctx, gfx::Point{0, 0});
    if (auto mask = image->asMask()) {
        ctx.saveGState();
        ctx.clipToMask(*mask, gfx::Rect{0, 0, 24, 24});
        ctx.restoreGState();
    }
    (void)surface.pixel(5, 5);
    return 0;
}
