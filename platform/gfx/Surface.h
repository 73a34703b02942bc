#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace gfx {

enum class PixelFormat {
    ARGB32, // colour with alpha
    Grey8,  // grey levels only; images made from it are grey (masks)
};

// Pixels to draw on: a size in points at a scale (2 by default: one point is
// two pixels). Draw on it through a Context; read back pixels, take an
// image, or write a PNG. A size that is not positive, or more than 8192
// pixels a side, gives an empty surface (nothing to draw on, clear pixels).
class Surface {
public:
    explicit Surface(Size sizeInPoints, double scale = 2, PixelFormat format = PixelFormat::ARGB32);
    Surface(double width, double height, double scale = 2, PixelFormat format = PixelFormat::ARGB32)
        : Surface(Size{width, height}, scale, format) {}
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    PixelFormat format() const { return format_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Fills every pixel with color (clear by default), ignoring any context.
    void clear(Color color = Color::clear());
    // Unpremultiplied colour of a device pixel; clear outside the surface.
    Color pixel(int x, int y) const;
    // The pixel under a point (in points).
    Color pixelAt(Point p) const { return pixel(int(p.x * scale_), int(p.y * scale_)); }

    // Premultiplied native-endian ARGB32 rows (also for Grey8 surfaces, whose
    // pixels are grey and opaque), for hosts that blit them.
    const std::uint8_t* data() const;
    int stride() const;

    // A snapshot of the pixels as an image at the surface's scale.
    ImagePtr image() const;
    std::vector<std::uint8_t> pngBytes() const;
    // Writes a PNG; false (with a message in error) on failure.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

    _cairo_surface* nativeSurface() const { return surface_; }

private:
    _cairo_surface* surface_ = nullptr;
    Size size_;
    double scale_ = 2;
    PixelFormat format_ = PixelFormat::ARGB32;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};

} // namespace gfx
