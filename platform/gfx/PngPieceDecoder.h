#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Image.h"

namespace gfx {

// Reads a PNG a piece at a time: each read() takes a few of its rows and
// returns, so that a large picture can be decoded over many short turns of
// the main loop. The picture is decoded for the pixels it is drawn into as
// decodePngToDraw describes (a picture far larger is reduced to block means
// while it is read and never held whole; one under twice the pixels drawn
// comes out pixel for pixel as Image::fromPngBytes decodes it), or whole.
// Every colour type, bit depth and interlace that Image::fromPngBytes reads
// is read, and the same bytes are refused: anything that is not a whole
// PNG, and sides over 8192 pixels.
class PngPieceDecoder {
public:
    using Clock = std::chrono::steady_clock;
    enum class Progress { More, Done, Failed };

    // The picture whole.
    explicit PngPieceDecoder(std::vector<std::uint8_t> png, double scale = 1);
    // The picture for at most about width x height device pixels (a side
    // of 0 or less: the picture whole).
    PngPieceDecoder(std::vector<std::uint8_t> png, int width, int height, double scale = 1);
    ~PngPieceDecoder();
    PngPieceDecoder(const PngPieceDecoder&) = delete;
    PngPieceDecoder& operator=(const PngPieceDecoder&) = delete;

    // Reads rows until they cost at least `bytes`, or the clock passed
    // `deadline`, or the picture ended; at least one row. A row costs its
    // bytes as stored, or as read at 8 bits a channel when that is more.
    // The first read also takes the header, the last the chunks after the
    // pixels.
    Progress read(std::size_t bytes, Clock::time_point deadline = Clock::time_point::max());
    Progress progress() const;
    // The picture once read() said Done; null before, and for refused bytes.
    ImagePtr image() const;
    // What the rows read so far cost.
    std::size_t bytesRead() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gfx
