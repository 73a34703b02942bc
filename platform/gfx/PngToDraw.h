#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Image.h"

namespace gfx {

// Decodes PNG bytes to be drawn into at most width x height device pixels.
// Along a side of at least twice that many pixels the picture is reduced by
// the whole factor that leaves it at least that many, each pixel the mean of
// the block it stands for (the last block of a row or column may be
// smaller), averaged premultiplied; such a picture is read a row at a time
// (an interlaced one a pass row at a time) and never held whole. A picture
// smaller than that both ways decodes as Image::fromPngBytes decodes it,
// pixel for pixel. Every format reads as Image::fromPngBytes reads it, and
// the same bytes are refused: anything that is not a whole PNG, and sides
// over 8192 pixels. The image's size() is that of the pixels kept. Decodes
// in one go; PngPieceDecoder reads the same a piece at a time.
ImagePtr decodePngToDraw(const std::vector<std::uint8_t>& png, int width, int height, double scale = 1);

} // namespace gfx
