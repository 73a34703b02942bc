#include "ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// One box pass down the columns of a w x h grid (rows of w bytes). The
// inner loop runs along a row, so it stays in cache and vectorises.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void boxColumns(std::uint8_t* data, int w, int h, int r, std::vector<std::uint8_t>& padded,
                std::vector<std::uint32_t>& sums) {
    // sum / (2r + 1) as a multiply and shift (exact for the sums that occur).
    const std::uint32_t inv = (1u << 16) / std::uint32_t(2 * r + 1) + 1;
    const std::size_t W = std::size_t(w);
    // The grid with r blank rows above and r + 1 below.
    padded.assign(W * std::size_t(h + 2 * r + 1), 0);
    std::copy(data, data + W * std::size_t(h), padded.begin() + std::ptrdiff_t(W * std::size_t(r)));
    sums.assign(W, 0);
    std::uint32_t* sum = sums.data();
    for (int y = 0; y < 2 * r; ++y) {
        const std::uint8_t* row = &padded[std::size_t(y) * W];
        for (std::size_t x = 0; x < W; ++x)
            sum[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* __restrict out = data + std::size_t(y) * W;
        const std::uint8_t* __restrict enter = &padded[std::size_t(y + 2 * r) * W];
        const std::uint8_t* __restrict leave = &padded[std::size_t(y) * W];
        std::uint32_t* __restrict acc = sum;
        for (std::size_t x = 0; x < W; ++x) {
            const std::uint32_t v = acc[x] + enter[x];
            out[x] = std::uint8_t((v * inv) >> 16);
            acc[x] = v - leave[x];
        }
    }
}

void transpose(const std::uint8_t* in, int w, int h, std::uint8_t* out) {
    constexpr int B = 32; // in blocks, to stay in cache
    for (int y0 = 0; y0 < h; y0 += B)
        for (int x0 = 0; x0 < w; x0 += B)
            for (int y = y0; y < std::min(h, y0 + B); ++y)
                for (int x = x0; x < std::min(w, x0 + B); ++x)
                    out[std::size_t(x) * std::size_t(h) + std::size_t(y)] =
                        in[std::size_t(y) * std::size_t(w) + std::size_t(x)];
}

} // namespace

void blurAlpha(cairo_surface_t* a8, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(a8);
    std::uint8_t* data = cairo_image_surface_get_data(a8);
    const int w = cairo_image_surface_get_width(a8), h = cairo_image_surface_get_height(a8);
    const int stride = cairo_image_surface_get_stride(a8);
    if (!data || w <= 0 || h <= 0) return;
    // Three box passes each way come close to a Gaussian. The passes across
    // run down the columns of the transposed grid.
    std::vector<std::uint8_t> grid(std::size_t(w) * std::size_t(h)), turned(grid.size()), padded;
    std::vector<std::uint32_t> sums;
    for (int y = 0; y < h; ++y)
        std::copy(data + std::size_t(y) * stride, data + std::size_t(y) * stride + w,
                  &grid[std::size_t(y) * w]);
    for (int pass = 0; pass < 3; ++pass)
        boxColumns(grid.data(), w, h, radius, padded, sums);
    transpose(grid.data(), w, h, turned.data());
    for (int pass = 0; pass < 3; ++pass)
        boxColumns(turned.data(), h, w, radius, padded, sums);
    transpose(turned.data(), h, w, grid.data());
    for (int y = 0; y < h; ++y)
        std::copy(&grid[std::size_t(y) * w], &grid[std::size_t(y) * w] + w, data + std::size_t(y) * stride);
    cairo_surface_mark_dirty(a8);
}

void drawShadow(cairo_t* cr, cairo_pattern_t* content, double dx, double dy, double blur, Color color) {
    cairo_surface_t* group = nullptr;
    if (cairo_pattern_get_surface(content, &group) != CAIRO_STATUS_SUCCESS) return;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(group, &ox, &oy);
    int w = 0, h = 0;
    if (cairo_surface_get_type(group) == CAIRO_SURFACE_TYPE_IMAGE) {
        w = cairo_image_surface_get_width(group);
        h = cairo_image_surface_get_height(group);
    } else {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        cairo_user_to_device(cr, &x1, &y1);
        w = int(std::ceil(x1 + ox));
        h = int(std::ceil(y1 + oy));
    }
    if (w <= 0 || h <= 0) return;
    // Blur spreads a shadow by about its radius: pad for it.
    const int radius = std::min(100, int(std::lround(blur / 2)));
    const int pad = 3 * radius;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad);
    cairo_t* mc = cairo_create(mask);
    cairo_set_source_surface(mc, group, pad + ox, pad + oy);
    cairo_paint(mc);
    cairo_destroy(mc);
    blurAlpha(mask, radius);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    // The group's pixel (0, 0) sits at device (-ox, -oy).
    cairo_mask_surface(cr, mask, -ox - pad + dx, -oy - pad + dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

} // namespace gfx
