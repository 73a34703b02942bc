// Decoding PNG bytes as they come in server replies (pictures, charts), and
// drawing what decodes into a small surface: plainly, stretched, cropped and
// as a mask. The same bytes read a piece at a time, as the screens read
// them over turns of the main loop: whole, where they must make the same
// pixels as the picture decoded in one go, and for a small area.
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/PngPieceDecoder.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Reads to the end in pieces of `budget` bytes of pixels.
void readInPieces(gfx::PngPieceDecoder& decoder, std::size_t budget) {
    while (decoder.read(budget) == gfx::PngPieceDecoder::Progress::More) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    // Pieces of a size the input's last byte picks: from a row at a time up.
    const std::size_t budget = size ? 1 + std::size_t(data[size - 1]) * 64 : 1;
    {
        gfx::PngPieceDecoder area(bytes, 7, 5);
        readInPieces(area, budget);
        if (auto image = area.image()) (void)image->pixel(0, 0);
    }
    auto image = gfx::Image::fromPngBytes(data, size);
    // Whole, for pictures small enough to read twice quickly.
    const auto pixels = gfx::Image::pngPixelCount(bytes);
    if (pixels && *pixels <= (std::size_t(1) << 20)) {
        gfx::PngPieceDecoder whole(bytes);
        readInPieces(whole, budget);
        if (image && whole.image() && whole.image()->pngData() != image->pngData()) std::abort();
    }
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
