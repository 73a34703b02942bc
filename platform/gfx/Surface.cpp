/*
 * Keeps a Surface's pixels in a cairo ARGB32 image, whichever format it has. Grey8 takes effect
 * when pixels are read back: pixel() converts one at a time, image() converts a copy, and
 * pngBytes() goes through image(). writePng() saves what pngBytes() encodes. Moving hands over the
 * cairo image and leaves the source with a null one.
 */
#include "gfx/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "PixelUtil.h"

namespace gfx {

namespace {
constexpr double kMaxSide = 8192; // pixels; a 320 x 568 screen at 2x is 640 x 1136

int pixelsFor(double points, double scale) {
    // The 1e-9 absorbs rounding noise: 640.0000000001 stays 640 pixels, while 100.2 becomes 101.
    const double px = std::ceil(points * scale - 1e-9);
    if (!std::isfinite(px) || px <= 0 || px > kMaxSide) return 0;
    return int(px);
}
} // namespace

Surface::Surface(Size sizeInPoints, double scale, PixelFormat format)
    : size_(sizeInPoints), scale_(scale > 0 && std::isfinite(scale) ? scale : 1), format_(format) {
    pixelWidth_ = pixelsFor(size_.width, scale_);
    pixelHeight_ = pixelsFor(size_.height, scale_);
    // One unusable side empties both, so 100 x 0 points gives 0 x 0 pixels; surface_ is still
    // created.
    if (pixelWidth_ == 0 || pixelHeight_ == 0) pixelWidth_ = pixelHeight_ = 0;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept
    : surface_(other.surface_), size_(other.size_), scale_(other.scale_), format_(other.format_),
      pixelWidth_(other.pixelWidth_), pixelHeight_(other.pixelHeight_) {
    // Leaves one owner, so the image is not destroyed twice.
    other.surface_ = nullptr;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    // Self-assignment would otherwise destroy the image being kept.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = other.surface_;
        size_ = other.size_;
        scale_ = other.scale_;
        format_ = other.format_;
        pixelWidth_ = other.pixelWidth_;
        pixelHeight_ = other.pixelHeight_;
        other.surface_ = nullptr;
    }
    return *this;
}

void Surface::clear(Color color) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces alpha too; painting a clear colour with the default OVER would change
    // nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Color Surface::pixel(int x, int y) const {
    const Color c = readPixel(surface_, x, y);
    if (format_ == PixelFormat::Grey8) {
        // Alpha darkens the grey as if over black: luminance 0.8 at alpha 0.5 reads 0.4, opaque.
        const double l = luminance(c.r, c.g, c.b) * c.a;
        return {l, l, l, 1};
    }
    return c;
}

const std::uint8_t* Surface::data() const {
    if (!surface_) return nullptr;
    // Pending cairo drawing must reach memory before the bytes are read.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Surface::stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

ImagePtr Surface::image() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    if (format_ == PixelFormat::Grey8) return Image::adopt(greyCopy(surface_), scale_, true);
    const int w = pixelWidth_, h = pixelHeight_;
    // Copied so that later drawing on the surface leaves the image unchanged.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::adopt(copy, scale_);
}

std::vector<std::uint8_t> Surface::pngBytes() const {
    if (format_ == PixelFormat::Grey8) {
        ImagePtr img = image();
        return img ? img->pngData() : std::vector<std::uint8_t>{};
    }
    return encodePng(surface_);
}

bool Surface::writePng(const std::string& path, std::string* error) const {
    const std::vector<std::uint8_t> bytes = pngBytes();
    // Checked before opening, since trunc would wipe an existing file even when encoding failed.
    if (bytes.empty()) {
        if (error) *error = "cannot encode the picture as PNG";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace gfx
