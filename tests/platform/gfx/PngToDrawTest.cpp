// Pictures decoded for the area they are drawn in: a picture far larger than
// the area is reduced while it is read, each pixel the mean of the block it
// stands for, in every PNG format as the whole picture decodes; an ordinary
// picture decodes whole, as before.
#include "gfx/PngToDraw.h"

#include "PngSamples.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

using namespace gfx;
using namespace gfxtest;

namespace {

std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(s));
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// The picture decoded whole and reduced by block means, as the reduced
// decoding should give it.
std::vector<std::uint32_t> blockMeans(const Image& whole, int kx, int ky, int& outW, int& outH) {
    const int w = whole.pixelWidth(), h = whole.pixelHeight();
    outW = (w + kx - 1) / kx, outH = (h + ky - 1) / ky;
    std::vector<std::uint32_t> out;
    for (int oy = 0; oy < outH; ++oy)
        for (int ox = 0; ox < outW; ++ox) {
            std::uint64_t sums[4] = {};
            std::uint64_t n = 0;
            for (int y = oy * ky; y < std::min(h, (oy + 1) * ky); ++y)
                for (int x = ox * kx; x < std::min(w, (ox + 1) * kx); ++x, ++n)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += pixelAt(whole.nativeSurface(), x, y) >> (8 * c) & 0xff;
            std::uint32_t px = 0;
            for (int c = 0; c < 4; ++c)
                px |= std::uint32_t((sums[c] + n / 2) / n) << (8 * c);
            out.push_back(px);
        }
    return out;
}

} // namespace

TEST(PngToDraw, EveryFormatReducesToTheMeansOfTheWholePicture) {
    struct Case {
        const char* name;
        Picture picture;
        int drawnWidth, drawnHeight;
        int kx, ky; // the whole factors expected
    } cases[] = {
        {"grey 8", {37, 23, PNG_COLOR_TYPE_GRAY, 8, false}, 9, 5, 4, 4},
        {"grey 2, interlaced", {37, 23, PNG_COLOR_TYPE_GRAY, 2, true}, 9, 5, 4, 4},
        {"grey 16 with a key", {40, 40, PNG_COLOR_TYPE_GRAY, 16, false, true}, 10, 10, 4, 4},
        {"grey 8 with a key", {40, 40, PNG_COLOR_TYPE_GRAY, 8, false, true}, 10, 10, 4, 4},
        {"grey and alpha", {33, 17, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, 8, 8, 4, 2},
        {"colour", {50, 30, PNG_COLOR_TYPE_RGB, 8, false}, 12, 30, 4, 1},
        {"colour 16, interlaced", {50, 30, PNG_COLOR_TYPE_RGB, 16, true}, 50, 7, 1, 4},
        {"colour and alpha", {29, 31, PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, 7, 7, 4, 4},
        {"colour and alpha, interlaced", {29, 31, PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, 3, 2, 9, 15},
        {"palette 4 with alphas", {45, 21, PNG_COLOR_TYPE_PALETTE, 4, false, true}, 5, 5, 9, 4},
        {"palette 8, interlaced", {45, 21, PNG_COLOR_TYPE_PALETTE, 8, true}, 5, 5, 9, 4},
        {"one pixel drawn", {16, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, 1, 1, 16, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = encode(c.picture);
        ASSERT_FALSE(png.empty());
        const ImagePtr whole = Image::fromPngBytes(png);
        ASSERT_TRUE(whole);
        const ImagePtr reduced = decodePngToDraw(png, c.drawnWidth, c.drawnHeight);
        ASSERT_TRUE(reduced);
        int w = 0, h = 0;
        const std::vector<std::uint32_t> expected = blockMeans(*whole, c.kx, c.ky, w, h);
        ASSERT_EQ(reduced->pixelWidth(), w);
        ASSERT_EQ(reduced->pixelHeight(), h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixelAt(reduced->nativeSurface(), x, y) != expected[std::size_t(y * w + x)] && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << pixelAt(reduced->nativeSurface(), x, y) << " not "
                                  << expected[std::size_t(y * w + x)];
    }
}

// Pictures under twice the area's pixels along both sides (the chart
// pictures the firm sends, for one) decode whole: the same pixels as before.
TEST(PngToDraw, AnOrdinaryPictureDecodesWhole) {
    const Bytes png = encode({160, 120, PNG_COLOR_TYPE_RGB, 8, false});
    const ImagePtr whole = Image::fromPngBytes(png);
    for (auto [w, h] : {std::pair{160, 130}, {320, 260}, {81, 61}}) {
        const ImagePtr drawn = decodePngToDraw(png, w, h);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->pngData(), whole->pngData()) << w << "x" << h;
    }
}

TEST(PngToDraw, DamagedOrRefusedBytesGiveNothing) {
    const Bytes png = encode({64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, false});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", Bytes(100, 'x')},
        {"cut in the pixels", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2))},
        {"without its end", Bytes(png.begin(), png.end() - 12)},
    };
    Bytes damaged = png;
    damaged[damaged.size() / 2] ^= 0x55; // the pixels' checksum no longer holds
    cases.push_back({"damaged", damaged});
    Bytes huge = png;
    huge[17] = 0x01; // width 65536 + 64 in the header, past the largest side
    cases.push_back({"too wide", huge});
    for (const auto& c : cases)
        EXPECT_FALSE(decodePngToDraw(c.bytes, 4, 4)) << c.name;
}

// The largest picture a reply may carry: read a row at a time into the
// area's pixels, never whole.
TEST(PngToDraw, TheLargestPictureIsHeldAtTheSizeDrawn) {
    const Bytes png = encode({8192, 8192, PNG_COLOR_TYPE_GRAY, 1, false, false, true});
    ASSERT_FALSE(png.empty());
    const ImagePtr drawn = decodePngToDraw(png, 320, 260);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelWidth(), 8192 / 25 + 1);
    EXPECT_EQ(drawn->pixelHeight(), 8192 / 31 + 1);
}
