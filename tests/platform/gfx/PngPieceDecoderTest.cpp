// Pictures read a piece at a time: whatever the pieces, the pixels are those
// of the picture read in one go, in every format; a piece stops at its budget
// or its deadline; damaged bytes fail in the piece that meets the damage.
#include "gfx/PngPieceDecoder.h"

#include "PngSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/PngToDraw.h"

using namespace gfx;
using namespace gfxtest;

namespace {

// Reads the whole picture in pieces of `budget` bytes; the number of pieces.
int readInPieces(PngPieceDecoder& decoder, std::size_t budget) {
    int pieces = 0;
    while (decoder.read(budget) == PngPieceDecoder::Progress::More)
        ++pieces;
    return pieces + 1;
}

} // namespace

TEST(PngPieceDecoder, EveryFormatReadInPiecesGivesThePicturesPixels) {
    const Picture pictures[] = {
        {41, 37, PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {41, 37, PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {41, 37, PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {30, 20, PNG_COLOR_TYPE_RGB, 16, true},
        {30, 20, PNG_COLOR_TYPE_RGB, 8, false, true},
        {33, 17, PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {33, 17, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {37, 23, PNG_COLOR_TYPE_GRAY, 1, true},
        {37, 23, PNG_COLOR_TYPE_GRAY, 2, false},
        {37, 23, PNG_COLOR_TYPE_GRAY, 4, true},
        {40, 40, PNG_COLOR_TYPE_GRAY, 16, true, true},
        {45, 21, PNG_COLOR_TYPE_PALETTE, 4, true, true},
        {45, 21, PNG_COLOR_TYPE_PALETTE, 8, false, true},
        // Fewer columns or rows than some passes have: those passes are empty.
        {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(testing::Message()
                     << p.width << "x" << p.height << " type " << p.colorType << " depth " << p.depth
                     << (p.interlaced ? " interlaced" : "") << (p.transparencyKey ? " keyed" : ""));
        const Bytes png = encode(p);
        ASSERT_FALSE(png.empty());
        // Whole: pixel for pixel what the picture decodes to in one go,
        // whether read a row a piece or at random sizes.
        const ImagePtr whole = Image::fromPngBytes(png);
        ASSERT_TRUE(whole);
        for (const std::size_t budget : {std::size_t(1), std::size_t(97)}) {
            PngPieceDecoder decoder(png);
            const int pieces = readInPieces(decoder, budget);
            ASSERT_EQ(decoder.progress(), PngPieceDecoder::Progress::Done);
            ASSERT_TRUE(decoder.image());
            EXPECT_EQ(decoder.image()->pngData(), whole->pngData()) << "pieces of " << budget;
            if (budget == 1 && p.height > 1) {
                EXPECT_GE(pieces, int(p.height)) << "a row a piece";
            }
        }
        // Reduced for a small area: what the one-go reading makes.
        const ImagePtr reduced = decodePngToDraw(png, 5, 4);
        ASSERT_TRUE(reduced);
        PngPieceDecoder decoder(png, 5, 4);
        readInPieces(decoder, 1);
        ASSERT_TRUE(decoder.image());
        EXPECT_EQ(decoder.image()->pngData(), reduced->pngData());
    }
}

TEST(PngPieceDecoder, APieceStopsAtItsBudgetOrItsDeadline) {
    const Bytes png = encode({64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 16, false});
    const std::size_t row = 1 + 64 * 8; // a row as stored: its filter byte and 64 pixels of 8 bytes
    PngPieceDecoder decoder(png);
    ASSERT_EQ(decoder.read(3 * row), PngPieceDecoder::Progress::More);
    EXPECT_EQ(decoder.bytesRead(), 3 * row);
    ASSERT_EQ(decoder.read(3 * row + 1), PngPieceDecoder::Progress::More);
    EXPECT_EQ(decoder.bytesRead(), 7 * row) << "the row that passes the budget ends the piece";
    // A deadline already past: one row.
    ASSERT_EQ(decoder.read(SIZE_MAX, PngPieceDecoder::Clock::now()), PngPieceDecoder::Progress::More);
    EXPECT_EQ(decoder.bytesRead(), 8 * row);
    EXPECT_FALSE(decoder.image());
    EXPECT_EQ(decoder.read(SIZE_MAX), PngPieceDecoder::Progress::Done);
    EXPECT_EQ(decoder.bytesRead(), 64 * row);
}

// Damage is met where it lies, in whichever piece reads it; a decoder let go
// of halfway frees what it held (the sanitizers' leak check).
TEST(PngPieceDecoder, DamagedBytesFailInThePieceThatMeetsThem) {
    const Bytes png = encode({48, 48, PNG_COLOR_TYPE_RGB_ALPHA, 16, true});
    Bytes damaged = png;
    damaged[damaged.size() / 2] ^= 0x55;
    Bytes tooWide = png;
    tooWide[17] = 0x01;
    struct Case {
        const char* name;
        Bytes bytes;
        bool failsAtOnce; // before any piece is read
    } cases[] = {
        {"not a PNG", Bytes(100, 'x'), true},
        {"too wide", tooWide, true},
        {"cut in the pixels", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), false},
        {"without its end", Bytes(png.begin(), png.end() - 12), false},
        {"damaged", damaged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngPieceDecoder decoder(c.bytes);
        EXPECT_EQ(decoder.progress() == PngPieceDecoder::Progress::Failed, c.failsAtOnce);
        int pieces = 0;
        while (decoder.read(200) == PngPieceDecoder::Progress::More)
            ++pieces;
        EXPECT_EQ(decoder.progress(), PngPieceDecoder::Progress::Failed);
        EXPECT_FALSE(decoder.image());
        if (!c.failsAtOnce) {
            EXPECT_GT(pieces, 0);
        }
        EXPECT_EQ(decoder.read(200), PngPieceDecoder::Progress::Failed) << "and stays failed";
    }
    PngPieceDecoder halfway(png, 8, 8);
    ASSERT_EQ(halfway.read(1000), PngPieceDecoder::Progress::More);
}
