#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/PngPieceDecoder.h"

namespace gfx {

// A PNG decoded on the main loop a piece a turn (PngPieceDecoder): each turn
// reads a few megabytes of its rows, and stops sooner once it has run a few
// tens of milliseconds, so that the loop's other work (the socket, timers,
// drawing) runs between pieces and no turn is long, whatever the picture.
// `done` is called on the turn that reads the last piece, with the picture
// or null for bytes that do not decode; never from the constructor.
// Destroying the object drops the decode: nothing more is read, and done is
// not called. done may destroy the object.
class PngDecodeInTurns {
public:
    // The most one turn reads: rows of this cost (PngPieceDecoder::read),
    // and seconds.
    static constexpr std::size_t kPieceBytes = 8u << 20;
    static constexpr double kPieceSeconds = 0.03;

    using Done = std::function<void(ImagePtr)>;

    // For at most about width x height device pixels (a side of 0 or less:
    // the picture whole), as PngPieceDecoder reads it.
    PngDecodeInTurns(std::vector<std::uint8_t> png, int width, int height, double scale, Done done);
    ~PngDecodeInTurns();
    PngDecodeInTurns(const PngDecodeInTurns&) = delete;
    PngDecodeInTurns& operator=(const PngDecodeInTurns&) = delete;

    bool isDecoding() const { return static_cast<bool>(done_); }
    // The turns it has taken so far.
    int turns() const { return turns_; }

private:
    PngPieceDecoder decoder_;
    Done done_;
    foundation::RunLoop::TimerId timer_ = 0;
    int turns_ = 0;

    void readPiece();
};

} // namespace gfx
