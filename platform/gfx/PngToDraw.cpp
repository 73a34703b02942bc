#include "gfx/PngToDraw.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// The largest side a picture may have, as Image::fromPngBytes allows.
constexpr std::uint32_t kMostSide = 8192;
// A block's sums stay within 32 bits: at most 4096 x 4096 pixels of 255.
constexpr int kMostFactor = 4096;

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->size - source->pos < length) png_error(png, "cut short");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// As cairo premultiplies: c * a / 255, rounded.
inline std::uint32_t premultiply(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t t = c * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

// What the reading holds: the source's geometry, the sums of the output
// rows being filled (one row of blocks for a plain picture, all of them for
// an interlaced one, whose passes each cover the whole picture), and the
// output. Kept apart from the function that reads, so that an error's jump
// back into it leaves nothing unfreed.
struct Reduction {
    int width = 0, height = 0, kx = 1, ky = 1, outWidth = 0, outHeight = 0, channels = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> row;     // one decoded row (or pass row)
    std::vector<std::uint32_t> column; // the output column of each source column
    std::vector<std::uint32_t> sums;   // premultiplied B, G, R, A per output pixel
    cairo_surface_t* surface = nullptr;

    // Adds n pixels of the decoded row, at source columns x0, x0 + dx, ...
    // of source row y.
    void add(int n, int x0, int dx, int y) {
        const std::size_t base = interlaced ? std::size_t(y / ky) * std::size_t(outWidth) * 4 : 0;
        const std::uint8_t* p = row.data();
        for (int i = 0, x = x0; i < n; ++i, x += dx, p += channels) {
            std::uint32_t* s = &sums[base + std::size_t(column[std::size_t(x)]) * 4];
            switch (channels) {
            case 1:
                s[0] += p[0];
                break;
            case 2: {
                const std::uint32_t v = premultiply(p[0], p[1]);
                s[0] += v;
                s[3] += p[1];
                break;
            }
            case 3:
                s[0] += p[2];
                s[1] += p[1];
                s[2] += p[0];
                break;
            default:
                s[0] += premultiply(p[2], p[3]);
                s[1] += premultiply(p[1], p[3]);
                s[2] += premultiply(p[0], p[3]);
                s[3] += p[3];
                break;
            }
        }
    }

    // Writes output row oy from its sums (at `from` in sums) and clears them.
    void emit(int oy, std::size_t from) {
        auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     std::size_t(oy) * std::size_t(cairo_image_surface_get_stride(surface)));
        const std::uint32_t rows = std::uint32_t(std::min(ky, height - oy * ky));
        for (int ox = 0; ox < outWidth; ++ox) {
            std::uint32_t* s = &sums[from + std::size_t(ox) * 4];
            const std::uint32_t n = std::uint32_t(std::min(kx, width - ox * kx)) * rows;
            auto mean = [n](std::uint32_t sum) { return std::uint32_t((std::uint64_t(sum) + n / 2) / n); };
            std::uint32_t b, g, r, a;
            switch (channels) {
            case 1:
                b = g = r = mean(s[0]);
                a = 255;
                break;
            case 2:
                b = g = r = mean(s[0]);
                a = mean(s[3]);
                break;
            case 3:
                b = mean(s[0]), g = mean(s[1]), r = mean(s[2]);
                a = 255;
                break;
            default:
                b = mean(s[0]), g = mean(s[1]), r = mean(s[2]);
                a = mean(s[3]);
                break;
            }
            out[ox] = a << 24 | r << 16 | g << 8 | b;
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }
};

// Reads the header, sets the transforms and reads every row into r. False
// on any error of the bytes. Holds nothing of its own that an error's jump
// would leave behind.
bool readInto(png_structp png, png_infop info, Reduction& r, int kx, int ky) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // The transforms cairo asks for, short of widening grey to colour and
    // adding a filler byte: the sums are taken per channel present.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8) return false;
    r.channels = png_get_channels(png, info);
    if (r.channels < 1 || r.channels > 4 || width == 0 || height == 0) return false;
    r.width = int(width), r.height = int(height);
    r.kx = std::min(kx, kMostFactor), r.ky = std::min(ky, kMostFactor);
    r.outWidth = (r.width + r.kx - 1) / r.kx, r.outHeight = (r.height + r.ky - 1) / r.ky;
    r.interlaced = interlace != PNG_INTERLACE_NONE;
    r.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.outWidth, r.outHeight);
    if (cairo_surface_status(r.surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(r.surface);
    r.row.resize(png_get_rowbytes(png, info));
    r.column.resize(width);
    for (int x = 0; x < r.width; ++x)
        r.column[std::size_t(x)] = std::uint32_t(x / r.kx);
    r.sums.assign(std::size_t(r.outWidth) * 4 * (r.interlaced ? std::size_t(r.outHeight) : 1), 0);
    if (!r.interlaced) {
        for (int y = 0; y < r.height; ++y) {
            png_read_row(png, r.row.data(), nullptr);
            r.add(r.width, 0, 1, y);
            if ((y + 1) % r.ky == 0 || y + 1 == r.height) r.emit(y / r.ky, 0);
        }
    } else {
        // Without libpng's deinterlacing each pass comes as a picture of its
        // own (passes without rows or columns are left out).
        for (int pass = 0; pass < 7; ++pass) {
            const int cols = int(PNG_PASS_COLS(width, pass)), rows = int(PNG_PASS_ROWS(height, pass));
            if (cols == 0 || rows == 0) continue;
            for (int i = 0; i < rows; ++i) {
                png_read_row(png, r.row.data(), nullptr);
                r.add(cols, int(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass),
                      int(PNG_ROW_FROM_PASS_ROW(png_uint_32(i), pass)));
            }
        }
        for (int oy = 0; oy < r.outHeight; ++oy)
            r.emit(oy, std::size_t(oy) * std::size_t(r.outWidth) * 4);
    }
    png_read_end(png, nullptr);
    return true;
}

// The picture of data reduced by whole factors: ceil(width / factorX) x
// ceil(height / factorY) pixels of block means. Null for bytes that are not
// a whole PNG.
cairo_surface_t* decodeReduced(const std::uint8_t* data, std::size_t size, int factorX, int factorY) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    Source source{data, size};
    Reduction reduction;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, readBytes);
        read = readInto(png, info, reduction, factorX, factorY);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) {
        if (reduction.surface) cairo_surface_destroy(reduction.surface);
        return nullptr;
    }
    cairo_surface_mark_dirty(reduction.surface);
    return reduction.surface;
}

} // namespace

ImagePtr decodePngToDraw(const std::vector<std::uint8_t>& png, int width, int height, double scale) {
    // The sides the header chunk states, which comes first after the signature.
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 24 || std::memcmp(png.data(), signature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return nullptr;
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
               std::uint32_t(png[at + 3]);
    };
    const std::uint32_t pngWidth = be32(16), pngHeight = be32(20);
    if (pngWidth == 0 || pngHeight == 0 || pngWidth > kMostSide || pngHeight > kMostSide) return nullptr;
    // The whole factor along a side: 1 below twice the pixels drawn.
    auto factor = [](std::uint32_t side, int drawn) {
        return int(std::max<std::uint32_t>(1, side / std::uint32_t(std::max(1, drawn))));
    };
    const int kx = factor(pngWidth, width), ky = factor(pngHeight, height);
    if (kx == 1 && ky == 1) return Image::fromPngBytes(png, scale);
    cairo_surface_t* surface = decodeReduced(png.data(), png.size(), kx, ky);
    return surface ? Image::adopt(surface, scale) : nullptr;
}

} // namespace gfx
