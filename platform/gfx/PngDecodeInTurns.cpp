/*
 * Drives a piece decoder from zero-delay timers on the main run loop, each turn scheduling the
 * next until the decoder reports something other than More, then handing over the image.
 */
#include "gfx/PngDecodeInTurns.h"

#include <chrono>

namespace gfx {

PngDecodeInTurns::PngDecodeInTurns(std::vector<std::uint8_t> png, int width, int height, double scale,
                                   Done done)
    : decoder_(std::move(png), width, height, scale), done_(std::move(done)) {
    timer_ = foundation::RunLoop::main().schedule(0, [this] { readPiece(); });
}

PngDecodeInTurns::~PngDecodeInTurns() {
    // The pending callback holds a bare this, so it must not outlive the object.
    foundation::RunLoop::main().cancel(timer_);
}

void PngDecodeInTurns::readPiece() {
    timer_ = 0;
    ++turns_;
    const auto deadline =
        PngPieceDecoder::Clock::now() + std::chrono::duration_cast<PngPieceDecoder::Clock::duration>(
                                            std::chrono::duration<double>(kPieceSeconds));
    if (decoder_.read(kPieceBytes, deadline) == PngPieceDecoder::Progress::More) {
        timer_ = foundation::RunLoop::main().schedule(0, [this] { readPiece(); });
        return;
    }
    // The caller may let go of this object from done: nothing here is
    // touched after it.
    Done done = std::move(done_);
    // A moved-from function may still test true, and isDecoding() reads it.
    done_ = nullptr;
    if (done) done(decoder_.image());
}

} // namespace gfx
