/*
 * Runs a PngPieceDecoder to its end in a single read.
 */
#include "gfx/PngToDraw.h"

#include <algorithm>

#include "gfx/PngPieceDecoder.h"

namespace gfx {

ImagePtr decodePngToDraw(const std::vector<std::uint8_t>& png, int width, int height, double scale) {
    // A side of 0 would ask for the whole picture.
    PngPieceDecoder decoder(png, std::max(1, width), std::max(1, height), scale);
    decoder.read(SIZE_MAX);
    return decoder.image();
}

} // namespace gfx
