/*
 * Draws a text of digits into a buffer of grey pixels and packs that buffer as a PNG, with zlib
 * doing the compression and the checksums. The layers go on in order, speckled ground, digits,
 * then a line, each overwriting what lies below. One generator, started from the caller's seed,
 * feeds them all, so equal arguments give equal pixels, and an added or moved draw changes
 * everything after it.
 */
#include "firmsim/counter/CaptchaPicture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <random>

namespace firmsim::counter {

namespace {

// 5 x 7 digits, one row a byte, the leftmost column the highest of 5 bits.
constexpr std::array<std::array<std::uint8_t, 7>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// PNG stores its numbers with the highest byte first: 64 becomes 00 00 00 40.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// The type must have at least four characters, as exactly four are copied. The length written
// first counts the data alone.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    // Marked after the length, because a chunk's checksum covers its type and data but not its
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = ::crc32(0L, out.data() + start, uInt(out.size() - start));
    putBigEndian(out, std::uint32_t(crc));
}

// Grey pixels (one byte each, rows top down) as a PNG.
std::vector<std::uint8_t> encodeGrey(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (width + 1));
    for (int y = 0; y < height; ++y) {
        // Each row is led by a filter byte, so 64 x 18 pixels make 18 * 65 = 1170 raw bytes.
        raw.push_back(0); // no filter
        raw.insert(raw.end(), pixels.begin() + std::ptrdiff_t(y) * width,
                   pixels.begin() + std::ptrdiff_t(y + 1) * width);
    }
    // Room for the worst case; compress2 then replaces packedSize with the length really used, and
    // the resize cuts off the rest. A failure gives an empty result instead of a picture.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace

std::vector<std::uint8_t> captchaPng(const std::string& code, int width, int height, std::uint32_t seed) {
    // Clamped before the buffer is sized, so a zero or negative size cannot reach it.
    width = std::clamp(width, 8, 256);
    height = std::clamp(height, 8, 256);
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height);
    // The ground stays within 40..79 and the digits within 215..254, so the two cannot blend.
    for (auto& p : pixels) p = std::uint8_t(40 + random() % 40);

    // Digits at twice their size where they fit, else at their own.
    const int scale = height >= 16 ? 2 : 1;
    const int glyphW = 5 * scale, glyphH = 7 * scale, gap = scale + 1;
    const int count = int(code.size());
    // Four digits at scale 2 take 4 * 10 + 3 * 3 = 49 columns, so at width 64 they start at column
    // 7.
    const int total = count * glyphW + std::max(0, count - 1) * gap;
    int x0 = std::max(0, (width - total) / 2);
    const int y0 = std::max(0, (height - glyphH) / 2);
    for (char c : code) {
        const int jitter = int(random() % 3) - 1;
        if (c >= '0' && c <= '9') {
            const auto& glyph = kDigits[std::size_t(c - '0')];
            for (int gy = 0; gy < glyphH; ++gy)
                for (int gx = 0; gx < glyphW; ++gx) {
                    // Dividing by the scale repeats each glyph bit as a block; 0x10 is the
                    // leftmost column.
                    if (!(glyph[std::size_t(gy / scale)] & (0x10 >> (gx / scale)))) continue;
                    const int px = x0 + gx, py = y0 + gy + jitter;
                    // Text too wide is cut at the right edge, and the jitter can push a row to -1
                    // in a low picture.
                    if (px < width && py >= 0 && py < height)
                        pixels[std::size_t(py) * width + px] = std::uint8_t(215 + random() % 40);
                }
        }
        x0 += glyphW + gap;
    }
    // A stray line across, as captchas have.
    int y = int(random() % height);
    for (int x = 0; x < width; ++x) {
        // The line moves by at most one row every seventh column.
        if (x % 7 == 0) y = std::clamp(y + int(random() % 3) - 1, 0, height - 1);
        pixels[std::size_t(y) * width + x] = std::uint8_t(120);
    }
    return encodeGrey(pixels, width, height);
}

} // namespace firmsim::counter
