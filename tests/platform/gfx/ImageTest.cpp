/*
 * Tests pictures drawn in memory, decoded from PNG bytes or loaded by name from a resource folder,
 * and then what drawing does with them. The helper halves supplies a picture that is red on the
 * left and blue on the right, so one probe tells whether it was cropped, mirrored or stretched
 * correctly. PNG bytes come from pngData and are then cut or altered, and a null image is how
 * decoding refuses them. The resource folder is a process-wide setting, which the fixture sets and
 * clears.
 */
#include "gfx/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PixelProbe.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"

using namespace gfx;
using gfxtest::near;

namespace {

// A w x h picture: left half red, right half blue, at the scale.
ImagePtr halves(double w, double h, double scale) {
    // Width and height are in points, so a call with 4, 2 and scale 2 gives 8 x 4 pixels.
    BitmapContext ctx(w, h, scale);
    ctx.setFillColor(Color::red());
    ctx.fillRect({0, 0, w / 2, h});
    ctx.setFillColor(Color::blue());
    ctx.fillRect({w / 2, 0, w / 2, h});
    return ctx.image();
}

// A resources folder of its own with some images in it.
class ImageNamed : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("qv_gfx_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "images");
        write("plain.png", halves(4, 2, 1)->pngData());
        write("sharp.png", halves(4, 2, 1)->pngData());
        // Same size in points as sharp.png but twice the pixels, so scale and pixel width show
        // which of the two was loaded.
        write("sharp@2x.png", halves(4, 2, 2)->pngData());
        // A valid signature and chunk length, ending in the middle of the chunk's type: it starts
        // like a PNG but cannot be decoded.
        write("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'});
        Image::setResourceDirectory(dir_.string());
    }
    void TearDown() override {
        Image::setResourceDirectory({});
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Binary mode keeps the bytes as they are; the PNG signature itself holds a carriage
        // return and line feed that a text stream may change.
        std::ofstream out(dir_ / "images" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(ImageNamed, LoadsByNamePrefersTwoXAndCaches) {
    ImagePtr plain = Image::named("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->size(), Size(4, 2));
    // Compares pointers, so both spellings must lead to one cached image and not to two equal
    // ones.
    EXPECT_EQ(Image::named("plain"), plain); // without extension, same cached image

    ImagePtr sharp = Image::named("sharp.png");
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->scale(), 2);
    EXPECT_EQ(sharp->size(), Size(4, 2));
    EXPECT_EQ(sharp->pixelWidth(), 8);
}

TEST_F(ImageNamed, MissingBrokenOrUnsafeNamesGiveNull) {
    // The name with ../ does lead to an existing file, so it must be refused for its form and not
    // because nothing was found.
    for (const char* name :
         {"nothere.png", "broken.png", "../images/plain.png", "images/plain.png", "", ".."})
        EXPECT_FALSE(Image::named(name)) << name;
}

TEST(Image, RejectsBytesThatAreNotAWholePng) {
    const std::vector<std::uint8_t> png = halves(4, 4, 1)->pngData();
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(Image::fromPngBytes(png));
    EXPECT_FALSE(Image::fromPngBytes(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(Image::fromPngBytes(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}));
    // The cuts leave the signature only, part of the header chunk, half of the file, and all but
    // the last 13 bytes: the 12 of the closing chunk and one more from the chunk before it.
    for (std::size_t cut : {std::size_t(8), std::size_t(20), png.size() / 2, png.size() - 13}) {
        std::vector<std::uint8_t> truncated(png.begin(), png.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(Image::fromPngBytes(truncated)) << "cut at " << cut;
    }
    std::vector<std::uint8_t> corrupt = png;
    corrupt[png.size() / 2] ^= 0xff; // bad CRC / bad deflate data
    EXPECT_FALSE(Image::fromPngBytes(corrupt));
    EXPECT_FALSE(Image::fromFile("/nonexistent/x.png"));
}

TEST(Image, RefusesAHeaderThatClaimsAHugePicture) {
    std::vector<std::uint8_t> png = halves(4, 4, 1)->pngData();
    ASSERT_GE(png.size(), 24u);
    // IHDR width and height (big-endian at 16 and 20) set to 100000 x 100000.
    for (std::size_t at : {16u, 20u}) {
        // 0x000186a0 is 65536 + 134 x 256 + 160 = 100000.
        png[at] = 0x00;
        png[at + 1] = 0x01;
        png[at + 2] = 0x86;
        png[at + 3] = 0xa0;
    }
    // With a correct checksum, so that only the size can refuse it.
    std::uint32_t crc = 0xffffffffu;
    // A chunk's checksum covers its type and data but not its length: 4 + 13 bytes here, from 12
    // to 28. It is stored right after them, at 29.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // One turn for each bit. The mask 0 - (crc & 1) is all ones when the bit shifted out is 1,
        // and zero otherwise, so the polynomial is mixed in only when needed.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int k = 0; k < 4; ++k)
        png[29 + k] = std::uint8_t(crc >> (24 - 8 * k));
    EXPECT_FALSE(Image::fromPngBytes(png));
    // Its stated size is read all the same, without decoding.
    EXPECT_EQ(Image::pngPixelCount(png), std::size_t(100000) * 100000);
}

TEST(Image, PngPixelCountReadsTheHeaderChunk) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes png = halves(6, 3, 1)->pngData();
    EXPECT_EQ(Image::pngPixelCount(png), 18u);
    Bytes otherChunkFirst = png;
    // Overwrites only the type of the first chunk. The size fields after it are intact but must
    // not be trusted under another type.
    std::copy_n("tEXt", 4, otherChunkFirst.begin() + 12);
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 6, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The height ends at byte 23, so 24 bytes are the least that can be read; the copy of 23 falls
    // one short.
    for (const Bytes& bytes : {otherChunkFirst, Bytes(png.begin(), png.begin() + 8),
                               Bytes(png.begin(), png.begin() + 23), gif, Bytes()})
        EXPECT_FALSE(Image::pngPixelCount(bytes)) << bytes.size() << " bytes";
}

TEST(Image, CropAndMirror) {
    ImagePtr img = halves(10, 4, 2);
    ImagePtr right = img->cropped({5, 0, 5, 4});
    ASSERT_TRUE(right);
    EXPECT_EQ(right->size(), Size(5, 4));
    EXPECT_EQ(right->scale(), 2);
    EXPECT_TRUE(near(right->pixel(0, 0), Color::blue()));
    EXPECT_FALSE(img->cropped({20, 0, 5, 4}));                  // wholly outside
    // Points 8 to 18 are asked for and the picture ends at 10, which leaves a width of 2.
    EXPECT_EQ(img->cropped({8, 0, 10, 4})->size(), Size(2, 4)); // cut to the picture

    ImagePtr m = img->mirrored();
    EXPECT_TRUE(near(m->pixel(0, 0), Color::blue()));
    EXPECT_TRUE(near(m->pixel(19, 0), Color::red()));
}

TEST(Image, NineSliceKeepsCapsAndStretchesTheMiddle) {
    // 10 x 10: a 3-point blue border around a red middle.
    BitmapContext b(10, 10, 1);
    b.setFillColor(Color::blue());
    b.fillRect({0, 0, 10, 10});
    b.setFillColor(Color::red());
    b.fillRect({3, 3, 4, 4});
    // Caps of 4 leave one point to stretch, and the far caps take the rest: 10 - 4 - 1 = 5.
    ImagePtr img = b.image()->stretchable(4, 4);
    EXPECT_EQ(img->capInsets(), (EdgeInsets{4, 4, 5, 5}));
    EXPECT_TRUE(img->isStretchable());

    Surface s(40, 20, 1);
    {
        Context ctx(s);
        ctx.drawImage(*img, {0, 0, 40, 20});
    }
    EXPECT_TRUE(near(s.pixel(1, 10), Color::blue()));  // left cap
    EXPECT_TRUE(near(s.pixel(38, 10), Color::blue())); // right cap
    EXPECT_TRUE(near(s.pixel(20, 1), Color::blue()));  // top edge, stretched
    EXPECT_TRUE(near(s.pixel(20, 10), Color::red()));  // middle
    // The left cap is drawn unscaled, so column 3 is already red. Stretching the whole picture by
    // four would make the border 12 points wide and this pixel blue.
    EXPECT_TRUE(near(s.pixel(3, 10), Color::red()));   // cap keeps its 3-point border
}

TEST(Image, DrawScalesToTheRectAndHonoursAlpha) {
    ImagePtr img = halves(4, 4, 1);
    Surface s(8, 8, 1);
    {
        Context ctx(s);
        ctx.setAlpha(0.5);
        // Drawn at its own size, 4 x 4, so x = 5 stays clear; the call with a rectangle below
        // stretches the picture to 8 points.
        ctx.drawImageAt(*img, {0, 0});
        ctx.setAlpha(1);
        ctx.drawImage(*img, {0, 4, 8, 4});
    }
    EXPECT_TRUE(near(s.pixel(0, 0), Color::red().withAlpha(0.5)));
    EXPECT_TRUE(near(s.pixel(5, 0), Color::clear()));
    EXPECT_TRUE(near(s.pixel(2, 6), Color::red()));
    EXPECT_TRUE(near(s.pixel(6, 6), Color::blue()));
}

TEST(Image, PatternTilesFromTheRectOrigin) {
    ImagePtr img = halves(2, 2, 1);
    Surface s(8, 2, 1);
    {
        Context ctx(s);
        ctx.drawPattern(*img, {0, 0, 8, 2});
    }
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(near(s.pixel(x, 0), x % 2 ? Color::blue() : Color::red())) << x;
}

TEST(Image, FillMaskTintsThroughCoverage) {
    BitmapContext b(4, 4, 1);
    // Black on purpose: only the opacity of the picture may count, so its opaque half must come
    // out in the tint.
    b.setFillColor(Color::black());
    b.fillRect({0, 0, 2, 4}); // opaque left, transparent right
    Surface s(4, 4, 1);
    {
        Context ctx(s);
        ctx.fillMask(*b.image(), {0, 0, 4, 4}, Color::green());
    }
    EXPECT_TRUE(near(s.pixel(0, 0), Color::green()));
    EXPECT_TRUE(near(s.pixel(3, 0), Color::clear()));
}

TEST(Image, PlaceholderFillsItsRect) {
    Surface s(30, 20, 1);
    {
        Context ctx(s);
        drawPlaceholder(ctx, {5, 5, 20, 10});
    }
    EXPECT_GT(s.pixel(12, 7).a, 0.9);
    EXPECT_TRUE(near(s.pixel(2, 2), Color::clear()));
}

// Damaged PNG bytes (as a reply may bring) never crash or read out of
// bounds: each cut and each flipped byte either decodes or gives null.
TEST(Image, DamagedPngBytesAreSafe) {
    const std::vector<std::uint8_t> png = halves(16, 16, 1)->pngData();
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> bytes = png;
        // Each third round also cuts the bytes, possibly to none; the loop below then has to stop
        // before taking a remainder by zero.
        if (i % 3 == 0) bytes.resize(next() % bytes.size());
        for (int k = 0; k < 1 + i % 4 && !bytes.empty(); ++k)
            bytes[next() % bytes.size()] ^= std::uint8_t(next());
        ImagePtr img = Image::fromPngBytes(bytes);
        if (img) {
            EXPECT_GT(img->pixelWidth(), 0);
        }
    }
}
