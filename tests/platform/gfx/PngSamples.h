#pragma once

// PNGs of every format made in the test, filled with a fixed pseudo-random
// pattern.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace gfxtest {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
    std::uint32_t width, height;
    int colorType;
    int depth;
    bool interlaced;
    bool transparencyKey = false; // a tRNS chunk (palette alphas, or one grey or colour key)
    bool plain = false;           // every byte alike (the seed's lowest), rather than a pattern
    std::uint32_t seed = 12345;   // of the pattern
};

// A PNG of the picture's format filled with a fixed pseudo-random pattern.
inline Bytes encode(const Picture& p) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<Bytes> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp w, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(w));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, p.width, p.height, p.depth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(std::size_t(1) << p.depth);
    std::vector<png_byte> alphas(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 91)};
        alphas[i] = png_byte(i * 53);
    }
    if (p.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (p.transparencyKey) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    } else if (p.transparencyKey) {
        png_color_16 key{};
        key.gray = key.red = key.green = key.blue = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Quick to make: some pictures are large.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    if (p.interlaced) png_set_interlace_handling(png);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::uint32_t state = p.seed;
    for (std::uint32_t y = 0; y < p.height; ++y) {
        Bytes row(rowBytes, std::uint8_t(p.seed));
        if (p.plain && !p.transparencyKey) {
            rows.push_back(std::move(row));
            continue;
        }
        for (auto& b : row) {
            state = state * 1103515245u + 12345u;
            b = p.plain ? std::uint8_t(p.seed) : std::uint8_t(state >> 16);
            // Some cells of the transparency key's value.
            if (p.transparencyKey && p.colorType != PNG_COLOR_TYPE_PALETTE && (state >> 28) == 0)
                b = p.depth == 8 ? 1 : 0;
        }
        rows.push_back(std::move(row));
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace gfxtest
