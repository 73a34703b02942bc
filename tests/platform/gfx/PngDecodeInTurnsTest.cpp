// A picture decoded on the main loop a piece a turn: told on a later turn,
// a large picture over many turns, nothing after it is let go of.
#include "gfx/PngDecodeInTurns.h"

#include "PngSamples.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/RunLoop.h"
#include "gfx/PngToDraw.h"

using namespace gfx;
using namespace gfxtest;

TEST(PngDecodeInTurns, ALargePictureTakesManyTurnsAndComesAsDecodedInOneGo) {
    // 16-bit colour and alpha, interlaced: about three pieces' worth of rows.
    const Picture picture{2048, 1536, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, true};
    const Bytes png = encode(picture);
    ASSERT_FALSE(png.empty());
    auto& loop = foundation::RunLoop::main();
    std::optional<ImagePtr> told;
    int turnsAtTheEnd = 0;
    std::unique_ptr<PngDecodeInTurns> decode;
    decode = std::make_unique<PngDecodeInTurns>(png, 320, 260, 1, [&](ImagePtr image) {
        told = image;
        turnsAtTheEnd = decode->turns();
        decode.reset(); // the owner lets go of it from its own call
    });
    EXPECT_FALSE(told) << "never from the constructor";
    EXPECT_TRUE(decode->isDecoding());
    loop.poll();
    ASSERT_TRUE(told);
    EXPECT_GE(turnsAtTheEnd,
              int(std::size_t(picture.width) * picture.height * 8 / PngDecodeInTurns::kPieceBytes));
    ASSERT_TRUE(*told);
    EXPECT_EQ((*told)->pngData(), decodePngToDraw(png, 320, 260)->pngData());

    // Bytes that are no picture: told null, on a later turn too.
    told.reset();
    decode = std::make_unique<PngDecodeInTurns>(Bytes(64, 'x'), 0, 0, 1, [&](ImagePtr image) {
        told = image;
        decode.reset();
    });
    EXPECT_FALSE(told);
    loop.poll();
    ASSERT_TRUE(told);
    EXPECT_FALSE(*told);
}

TEST(PngDecodeInTurns, ADecodeLetGoOfHalfwayIsNeverTold) {
    const Bytes png = encode({2048, 1536, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, true});
    auto& loop = foundation::RunLoop::main();
    bool told = false;
    auto decode = std::make_unique<PngDecodeInTurns>(png, 0, 0, 1, [&](ImagePtr) { told = true; });
    // A call queued behind the first piece lets go of the decode: the loop
    // runs calls due at one time in the order they were queued, and the
    // second piece is queued after it.
    loop.schedule(0, [&] {
        EXPECT_EQ(decode->turns(), 1);
        decode.reset();
    });
    loop.poll();
    EXPECT_FALSE(decode);
    EXPECT_FALSE(told);
}
