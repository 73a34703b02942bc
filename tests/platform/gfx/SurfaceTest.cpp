/*
 * Draws on surfaces and bitmaps through a context, then reads pixels back to check size, bounds,
 * PNG output and grey conversion. Sizes and fills are given in points, while pixel reads use
 * device pixels, so coordinates differ by the scale. Colours compare within a tolerance, alpha
 * included.
 */
#include "gfx/Surface.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PixelProbe.h"
#include "gfx/Context.h"
#include "support/TestHome.h"

using namespace gfx;
using gfxtest::near;

TEST(Surface, SizesInPointsMapToPixelsAtTheScale) {
    Surface s(320, 480);
    EXPECT_EQ(s.scale(), 2);
    EXPECT_EQ(s.pixelWidth(), 640);
    EXPECT_EQ(s.pixelHeight(), 960);
    Surface odd(10.25, 3, 2);
    EXPECT_EQ(odd.pixelWidth(), 21); // partial pixels round up
    // A negative, enormous or NaN side empties both dimensions, and so does 5000 points, which
    // would be 10000 pixels a side at scale 2.
    for (Size size : {Size{-5, 10}, Size{10, 1e12}, Size{NAN, 10}, Size{5000, 5000}}) {
        Surface bad(size, 2);
        EXPECT_EQ(bad.pixelWidth(), 0);
        EXPECT_EQ(bad.pixelHeight(), 0);
        Context ctx(bad); // drawing on an empty surface is harmless
        ctx.fillRect({0, 0, 10, 10});
        EXPECT_TRUE(near(bad.pixel(0, 0), Color::clear()));
        EXPECT_TRUE(bad.pngBytes().empty()); // no PNG of nothing
        EXPECT_FALSE(bad.writePng("/tmp/qv_gfx_empty.png"));
    }
    EXPECT_EQ(Surface(4, 4, 0).scale(), 1);
}

TEST(Surface, PixelsOutsideReadAsClear) {
    Surface s(4, 4, 1);
    s.clear(Color::red());
    EXPECT_TRUE(near(s.pixel(0, 0), Color::red()));
    EXPECT_TRUE(near(s.pixel(-1, 0), Color::clear()));
    // Columns run from 0 to 3, so 4 is the first one outside.
    EXPECT_TRUE(near(s.pixel(4, 0), Color::clear()));
}

TEST(Surface, PngRoundTripKeepsPixelsAndSize) {
    Surface s(10, 6, 2);
    {
        // The inner block ends the context before the surface is encoded.
        Context ctx(s);
        ctx.setFillColor(Color::rgba(0.2, 0.4, 0.8, 0.5));
        ctx.fillRect({0, 0, 5, 6});
    }
    const std::vector<std::uint8_t> png = s.pngBytes();
    ASSERT_FALSE(png.empty());
    ImagePtr back = Image::fromPngBytes(png, 2);
    ASSERT_TRUE(back);
    // The PNG holds 20 by 12 pixels; reading it at scale 2 gives 10 by 6 points again.
    EXPECT_EQ(back->size(), Size(10, 6));
    EXPECT_TRUE(near(back->pixel(2, 2), s.pixel(2, 2)));
    // The fill is 5 points wide, pixel columns 0 to 9, so column 15 was never painted.
    EXPECT_TRUE(near(back->pixel(15, 2), Color::clear()));

    testsupport::TemporaryFolder folder;
    const auto path = folder.path() / "surface.png";
    std::string error;
    ASSERT_TRUE(s.writePng(path.string(), &error)) << error;
    ImagePtr file = Image::fromFile(path.string(), 2);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->pixelWidth(), 20);
    EXPECT_FALSE(s.writePng("/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Surface, GreyBitmapGivesLuminance) {
    BitmapContext ctx(4, 4, 1, PixelFormat::Grey8);
    ctx.setFillColor(Color::green());
    ctx.fillRect({0, 0, 2, 4});
    ImagePtr img = ctx.image();
    ASSERT_TRUE(img);
    // Green is stored as one grey level, so red and green read back equal.
    EXPECT_NEAR(img->pixel(0, 0).r, 0.587, 0.01);
    EXPECT_NEAR(img->pixel(0, 0).g, 0.587, 0.01);
    EXPECT_TRUE(near(img->pixel(3, 0), Color::black())); // untouched: black
}
