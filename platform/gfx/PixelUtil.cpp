/*
 * Reads and converts the pixels of cairo image surfaces: one pixel as a plain colour, a whole
 * surface as grey, or a surface as PNG bytes. Each function flushes the surface first, so that
 * pending drawing reaches memory before it is read. Rows are stepped by cairo's stride, which may
 * exceed the pixels' own width.
 */
#include "PixelUtil.h"

#include <algorithm>
#include <cstring>

namespace gfx {

Color readPixel(cairo_surface_t* s, int x, int y) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return Color::clear();
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
    const std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (!data) return Color::clear();
    // A8 holds coverage alone, so the colour is black with that alpha.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8)
        return Color{0, 0, 0, data[y * stride + x] / 255.0};
    std::uint32_t px;
    std::memcpy(&px, data + y * stride + 4 * x, 4);
    const double a = ((px >> 24) & 0xff) / 255.0;
    // RGB24 leaves the top byte undefined, so its colours are taken as they stand, not divided by
    // it.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 || a == 0) {
        if (a == 0 && cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24) return Color::clear();
        return Color::rgb255((px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff);
    }
    // Undoes premultiplication: 0x80400000 has alpha 128/255 and red 64/128 = 0.5. The cap holds a
    // channel stored above its alpha to 1.
    auto un = [&](std::uint32_t v) { return std::min(1.0, (v & 0xff) / 255.0 / a); };
    return Color{un(px >> 16), un(px >> 8), un(px), a};
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* greyCopy(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const std::uint8_t* src = cairo_image_surface_get_data(s);
    std::uint8_t* dst = cairo_image_surface_get_data(out);
    const int ss = cairo_image_surface_get_stride(s), ds = cairo_image_surface_get_stride(out);
    if (!src || !dst) return out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            std::memcpy(&px, src + y * ss + 4 * x, 4);
            // Premultiplied: a transparent pixel reads as black, as in a grey
            // bitmap that starts black.
            const double l = luminance(((px >> 16) & 0xff), ((px >> 8) & 0xff), (px & 0xff));
            // Adding 0.5 rounds to nearest: opaque pure red gives 76.245, stored as 76.
            const std::uint32_t g = std::uint32_t(std::clamp(l + 0.5, 0.0, 255.0));
            const std::uint32_t out32 = 0xff000000u | (g << 16) | (g << 8) | g;
            std::memcpy(dst + y * ds + 4 * x, &out32, 4);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

std::vector<std::uint8_t> encodePng(cairo_surface_t* s) {
    std::vector<std::uint8_t> out;
    if (!s) return out;
    cairo_surface_flush(s);
    const cairo_status_t st = cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    // Drops the part written before a failure, so that callers see all or nothing.
    if (st != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

} // namespace gfx
