#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

struct _cairo_surface;

namespace gfx {

class Context;
class Image;
using ImagePtr = std::shared_ptr<const Image>;

// An immutable picture: pixels at a scale (1, or 2 for "@2x" files), a size in
// points, optional stretch caps for nine-slice drawing, and whether its grey
// levels act as a mask. Shared by pointer; every transform returns a new one.
class Image {
public:
    // Loads "<name>" from the images folder of the resources, preferring the
    // "@2x" file when there is one (name with or without ".png"). Loaded
    // images are cached by name. Null when no such file exists or it is not
    // a readable PNG (misses are cached as well; clearCache() forgets both).
    static ImagePtr named(std::string_view name);
    // Decodes PNG bytes (a reply body, a file). Null for anything that is not
    // a whole PNG, and for pictures of more than 8192 pixels a side.
    static ImagePtr fromPngBytes(const std::vector<std::uint8_t>& bytes, double scale = 1);
    static ImagePtr fromPngBytes(const std::uint8_t* data, std::size_t size, double scale = 1);
    // The pixels (width x height) a PNG's header states, read before any
    // decoding; nothing when the bytes do not begin as a PNG does.
    static std::optional<std::size_t> pngPixelCount(const std::vector<std::uint8_t>& bytes);
    static ImagePtr fromFile(const std::string& path, double scale = 1);
    // width x height pixels, premultiplied native-endian ARGB32 rows.
    static ImagePtr fromArgb32(int width, int height, const std::uint32_t* pixels, double scale = 1);

    // Where named() looks: "<dir>/images/<name>". By default the
    // application's resource folder (foundation::AppHome), else the source
    // tree's resources folder.
    static void setResourceDirectory(const std::string& dir);
    static std::string resourceDirectory();
    static void clearCache();

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const std::string& name() const { return name_; }
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    bool isGrey() const { return grey_; }

    // Stretch caps: the border kept whole when drawn into a larger rect.
    EdgeInsets capInsets() const { return caps_; }
    bool isStretchable() const;
    // UIKit-style caps: left and top caps as given; right = width - left - 1,
    // bottom = height - top - 1 (a zero cap leaves that axis unstretched).
    ImagePtr stretchable(double leftCapWidth, double topCapHeight) const;
    ImagePtr resizable(const EdgeInsets& caps) const;
    // The part of the image inside rect (points), at the same scale.
    ImagePtr cropped(const Rect& rect) const;
    // Left-right mirror image.
    ImagePtr mirrored() const;
    // Top-bottom mirror image.
    ImagePtr flipped() const;
    // The same picture darkened by a veil of black at the given opacity
    // over its own pixels only (transparent parts stay so); stretch caps
    // kept. A button shows it while held.
    ImagePtr darkened(double amount) const;
    // A mask: the grey level (or alpha, for images with transparency) becomes
    // coverage when used with Context::clipToMask().
    ImagePtr asMask() const;

    // Draws into rect (nine-slice when stretchable) or at its size at point.
    void drawInRect(Context& ctx, const Rect& rect, double alpha = 1) const;
    void drawAtPoint(Context& ctx, Point point, double alpha = 1) const;

    // Unpremultiplied colour of the pixel (device pixels); clear outside.
    Color pixel(int x, int y) const;
    // The image as PNG bytes; empty on failure.
    std::vector<std::uint8_t> pngData() const;

    // The cairo surface (for the drawing layer).
    _cairo_surface* nativeSurface() const { return surface_; }

    // Coverage for masking: the alpha of the image, or its grey levels for
    // grey images and masks (made once, kept with the image).
    _cairo_surface* coverageSurface() const;

    // Takes ownership of one reference to surface.
    static ImagePtr adopt(_cairo_surface* surface, double scale, bool grey = false, std::string name = {});

private:
    Image() = default;
    ImagePtr derive(_cairo_surface* surface) const;

    _cairo_surface* surface_ = nullptr;
    double scale_ = 1;
    bool grey_ = false;
    bool mask_ = false;
    EdgeInsets caps_;
    std::string name_;
    mutable std::once_flag coverageOnce_;
    mutable _cairo_surface* coverage_ = nullptr;
};

// A neutral stand-in for a picture that does not exist: light grey box with
// a thin border and a cross, filling rect.
void drawPlaceholder(Context& ctx, const Rect& rect);

} // namespace gfx
