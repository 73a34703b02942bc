/*
 * Loads pictures into Cairo surfaces, derives variants from them and draws them, whole or in nine
 * slices. Named pictures are looked up in a cache, then read from the resource folder, decoded and
 * handed to adopt(), which makes the Image that owns the surface. Variants go through derive() and
 * either share the surface or get a changed copy, so pixels must not be altered once an Image
 * holds them. Sizes and caps are in points, surfaces in pixels, and scale_ converts between the
 * two. The cache and the folder override share one mutex.
 */
#include "gfx/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "PixelUtil.h"
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "gfx/Context.h"

namespace gfx {

namespace {

// Guards both cache() and resourceOverride(). It is not recursive, so it must be released before
// calling clearCache() or resourceDirectory(), which lock it themselves.
std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, ImagePtr>& cache() {
    static std::unordered_map<std::string, ImagePtr> c;
    return c;
}
// An empty string means that no override is set.
std::string& resourceOverride() {
    static std::string dir;
    return dir;
}

// The source tree's resources folder, for runs from the build tree.
std::string sourceTreeResources() {
    // The three parent steps drop the file name, gfx and platform. If the compiler was given a
    // relative path, the result is relative to the working directory.
    std::filesystem::path p(__FILE__); // <root>/platform/gfx/Image.cpp
    return (p.parent_path().parent_path().parent_path() / "resources").string();
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // The name is pasted into a path, so a separator could lead out of the images folder.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    // C file calls would end the path at an embedded NUL and open a different name.
    if (name.find('\0') != std::string_view::npos) return false;
    return name != "." && name != "..";
}

// At four bytes a pixel, a picture of 8192 by 8192 already takes 256 MiB once decoded.
constexpr std::uint32_t kMaxPngSide = 8192;

// Read position over bytes owned by the caller, which must stay alive during the decode. pos never
// exceeds size.
struct PngReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

struct PngSize {
    std::uint32_t width = 0, height = 0;
};

// The size a PNG's header states: its signature, then the header chunk,
// which comes first. Nothing when the bytes do not begin so.
std::optional<PngSize> pngHeaderSize(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 4 each for width
    // and height. That puts the type at offset 12, the width at 16 and the height at 20.
    if (!data || size < 24 || std::memcmp(data, signature, 8) != 0) return std::nullopt;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG stores integers with the high byte first: 00 00 01 00 reads as 256.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
    };
    return PngSize{be32(16), be32(20)};
}

// Returns an ARGB32 surface that the caller owns, or null when the bytes are refused or do not
// decode.
cairo_surface_t* decodePng(const std::uint8_t* data, std::size_t size) {
    // Refuse pictures too large to hold before any memory is taken for them.
    const std::optional<PngSize> header = pngHeaderSize(data, size);
    if (!header) return nullptr;
    const auto [width, height] = *header;
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) return nullptr;
    PngReader reader{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* r = static_cast<PngReader*>(closure);
            // Compare with what is left instead of adding to pos, so the test cannot overflow.
            if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, r->data + r->pos, length);
            r->pos += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // Cairo reports failure through the status of a non-null surface, so testing the pointer would
    // miss it.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Keep one format for every image we draw from.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
    }
    return s;
}

// A picture file: at most the largest PNG of the largest side.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    return foundation::readFile(path, 32u << 20);
}

// Returns a new surface, owned by the caller, holding the w by h pixels of src that start at (x,
// y). A flip matrix, if given, maps picture positions to their place in the copy.
cairo_surface_t* copyRegion(cairo_surface_t* src, int x, int y, int w, int h, cairo_matrix_t* flip) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, w), std::max(0, h));
    cairo_t* cr = cairo_create(out);
    // Copy colour and alpha as they are instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // This has to come before the source is set: Cairo fixes a source to the transform in force at
    // that moment, so a later flip would not turn the picture.
    if (flip) cairo_transform(cr, flip);
    cairo_set_source_surface(cr, src, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

void Image::setResourceDirectory(const std::string& dir) {
    {
        // The block ends the lock before clearCache() takes the same mutex; holding on would
        // deadlock.
        std::lock_guard<std::mutex> lock(cacheMutex());
        resourceOverride() = dir;
    }
    clearCache();
}

std::string Image::resourceDirectory() {
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        // The override wins, then the app's resource root, then the source tree. The string is
        // returned by value, so the copy is made while the lock is held.
        if (!resourceOverride().empty()) return resourceOverride();
    }
    if (auto root = foundation::AppHome::resourceRoot()) return *root;
    return sourceTreeResources();
}

void Image::clearCache() {
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache().clear();
}

ImagePtr Image::named(std::string_view name) {
    if (!isSafeName(name)) return nullptr;
    std::string base(name);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    const std::string key = base + ".png";
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        // A remembered miss returns null here without touching the disk.
        if (auto it = cache().find(key); it != cache().end()) return it->second;
    }
    const std::string dir = resourceDirectory() + "/images/";
    ImagePtr img;
    // "star@2x" names the double-size file itself, so no second "@2x" is added and the plain path
    // is read at scale 2.
    const bool explicit2x = base.size() > 3 && base.compare(base.size() - 3, 3, "@2x") == 0;
    if (!explicit2x) {
        if (auto bytes = readFile(dir + base + "@2x.png")) img = fromPngBytes(*bytes, 2);
    }
    if (!img) {
        if (auto bytes = readFile(dir + base + ".png")) img = fromPngBytes(*bytes, explicit2x ? 2 : 1);
    }
    // Misses are remembered too: a screen asks for a missing picture on
    // every repaint.
    if (img) const_cast<Image&>(*img).name_ = key;
    std::lock_guard<std::mutex> lock(cacheMutex());
    // The lock was released while loading, so two threads may load the same picture. emplace keeps
    // the entry that came first; the later thread still returns its own image.
    cache().emplace(key, img);
    return img;
}

std::optional<std::size_t> Image::pngPixelCount(const std::vector<std::uint8_t>& bytes) {
    const std::optional<PngSize> header = pngHeaderSize(bytes.data(), bytes.size());
    if (!header) return std::nullopt;
    // Widen before multiplying: 70000 by 70000 does not fit in 32 bits. The side limit of
    // decodePng() is not applied here.
    return std::size_t(header->width) * header->height;
}

ImagePtr Image::fromPngBytes(const std::vector<std::uint8_t>& bytes, double scale) {
    return fromPngBytes(bytes.data(), bytes.size(), scale);
}

ImagePtr Image::fromPngBytes(const std::uint8_t* data, std::size_t size, double scale) {
    cairo_surface_t* s = decodePng(data, size);
    if (!s) return nullptr;
    return adopt(s, scale);
}

ImagePtr Image::fromFile(const std::string& path, double scale) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    return fromPngBytes(*bytes, scale);
}

// Copies width * height tightly packed pixels, so the caller keeps its buffer. They are taken as
// they stand and must already be in Cairo's form: native-endian words with colour premultiplied by
// alpha.
ImagePtr Image::fromArgb32(int width, int height, const std::uint32_t* pixels, double scale) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::uint8_t* dst = cairo_image_surface_get_data(s);
    if (!dst) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Cairo may pad its rows, so they are copied one at a time and not as a single block.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + y * stride, pixels + std::size_t(y) * width, 4 * width);
    // Cairo must be told of pixels written behind its back, or it may draw from stale data.
    cairo_surface_mark_dirty(s);
    return adopt(s, scale);
}

// Takes over the caller's reference to the surface, which the destructor later releases; the
// caller must not destroy it.
ImagePtr Image::adopt(cairo_surface_t* surface, double scale, bool grey, std::string name) {
    if (!surface) return nullptr;
    std::shared_ptr<Image> img(new Image());
    img->surface_ = surface;
    // size() divides by the scale, so zero, negative and non-finite values become 1.
    img->scale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
    img->grey_ = grey;
    img->name_ = std::move(name);
    return img;
}

// Takes over one reference to the surface, so callers pass a fresh copy or add a reference first.
// Scale, grey and mask flags and name carry over; caps do not, and callers that want them set them
// afterwards.
ImagePtr Image::derive(cairo_surface_t* surface) const {
    std::shared_ptr<Image> img(new Image());
    img->surface_ = surface;
    img->scale_ = scale_;
    img->grey_ = grey_;
    img->mask_ = mask_;
    img->name_ = name_;
    return img;
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
    if (coverage_) cairo_surface_destroy(coverage_);
}

int Image::pixelWidth() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}
int Image::pixelHeight() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}
// In points: 40 pixels at scale 2 are 20 points.
Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

bool Image::isStretchable() const {
    return caps_ != EdgeInsets{};
}

// Each cap given leaves a middle of one point to stretch: a width of 21 with a left cap of 10 gets
// a right cap of 21 - 10 - 1 = 10. A cap of 0 leaves that axis without caps, so it stretches as a
// whole. A cap wider than the picture is cut to its width and leaves no middle.
ImagePtr Image::stretchable(double leftCapWidth, double topCapHeight) const {
    const Size s = size();
    EdgeInsets caps;
    if (leftCapWidth > 0) {
        caps.left = std::min(leftCapWidth, s.width);
        caps.right = std::max(0.0, s.width - caps.left - 1);
    }
    if (topCapHeight > 0) {
        caps.top = std::min(topCapHeight, s.height);
        caps.bottom = std::max(0.0, s.height - caps.top - 1);
    }
    return resizable(caps);
}

ImagePtr Image::resizable(const EdgeInsets& caps) const {
    // The pixels are shared; the extra reference is the one the new image will release.
    ImagePtr img = derive(cairo_surface_reference(surface_));
    EdgeInsets c = caps;
    c.left = std::max(0.0, c.left);
    c.right = std::max(0.0, c.right);
    c.top = std::max(0.0, c.top);
    c.bottom = std::max(0.0, c.bottom);
    // Writing through the const_cast is allowed because derive() created the object non-const, and
    // nobody else holds it yet.
    const_cast<Image&>(*img).caps_ = c;
    return img;
}

ImagePtr Image::cropped(const Rect& rect) const {
    // Points become pixels, rounded outwards and then clipped to the picture. At scale 2, x 1.25
    // with width 3 covers pixels 2.5 to 8.5 and is cut as 2 to 9.
    const Rect px = Rect(rect.x() * scale_, rect.y() * scale_, rect.width() * scale_, rect.height() * scale_)
                        .integral()
                        .intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    if (px.isEmpty()) return nullptr;
    return derive(copyRegion(surface_, int(px.x()), int(px.y()), int(px.width()), int(px.height()), nullptr));
}

ImagePtr Image::mirrored() const {
    cairo_matrix_t m;
    // x becomes width - x. Without the shift by the width the mirrored picture would land at
    // negative x, outside the copy.
    cairo_matrix_init(&m, -1, 0, 0, 1, pixelWidth(), 0);
    ImagePtr img = derive(copyRegion(surface_, 0, 0, pixelWidth(), pixelHeight(), &m));
    EdgeInsets c = caps_;
    // The left edge is now on the right, so its cap moves with it.
    std::swap(c.left, c.right);
    const_cast<Image&>(*img).caps_ = c;
    return img;
}

ImagePtr Image::flipped() const {
    cairo_matrix_t m;
    // The same for y: height - y brings the turned picture back onto the copy.
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, pixelHeight());
    ImagePtr img = derive(copyRegion(surface_, 0, 0, pixelWidth(), pixelHeight(), &m));
    EdgeInsets c = caps_;
    std::swap(c.top, c.bottom);
    const_cast<Image&>(*img).caps_ = c;
    return img;
}

ImagePtr Image::darkened(double amount) const {
    if (!surface_) return nullptr;
    cairo_surface_t* copy = copyRegion(surface_, 0, 0, pixelWidth(), pixelHeight(), nullptr);
    cairo_t* cr = cairo_create(copy);
    // ATOP keeps the alpha already there, so transparent parts stay clear and only the picture
    // darkens. An amount of 0.25 takes an opaque level of 200 to 150.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0, std::clamp(amount, 0.0, 1.0));
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    ImagePtr img = derive(copy);
    const_cast<Image&>(*img).caps_ = caps_;
    return img;
}

ImagePtr Image::asMask() const {
    // The new image starts without a coverage surface, so coverageSurface() works it out afresh
    // with mask_ set.
    ImagePtr img = derive(cairo_surface_reference(surface_));
    const_cast<Image&>(*img).mask_ = true;
    return img;
}

// Builds an A8 surface, one byte of coverage per pixel, on first use. The image keeps ownership,
// so callers must not destroy it.
cairo_surface_t* Image::coverageSurface() const {
    // Threads that arrive together wait for a single computation and then share its result.
    std::call_once(coverageOnce_, [this] {
        const int w = pixelWidth(), h = pixelHeight();
        cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        // Finish pending drawing before the bytes are read directly.
        cairo_surface_flush(surface_);
        const std::uint8_t* src = cairo_image_surface_get_data(surface_);
        std::uint8_t* dst = cairo_image_surface_get_data(a8);
        const int ss = cairo_image_surface_get_stride(surface_), ds = cairo_image_surface_get_stride(a8);
        if (src && dst) {
            // Opaque pictures (grey bitmaps, masks without transparency) give
            // their grey level; pictures with transparency give their alpha.
            bool opaque = true;
            // The inner break leaves one row only; the test of opaque here ends the whole scan.
            for (int y = 0; y < h && opaque; ++y)
                for (int x = 0; x < w; ++x)
                    if (src[y * ss + 4 * x + 3] != 0xff) { // little-endian ARGB: alpha last byte
                        opaque = false;
                        break;
                    }
            // An opaque mask has alpha 255 throughout and would cover everything, so its grey
            // level is used instead. An image marked grey uses it whatever its alpha.
            const bool useGrey = grey_ || (mask_ && opaque);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    std::uint32_t px;
                    std::memcpy(&px, src + y * ss + 4 * x, 4);
                    const std::uint32_t a = px >> 24;
                    std::uint8_t v = std::uint8_t(a);
                    if (useGrey) {
                        const double l = luminance((px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff);
                        // Adding 0.5 makes the cast round to nearest: 127.6 gives 128. The clamp
                        // keeps the value within a byte.
                        v = std::uint8_t(std::clamp(l + 0.5, 0.0, 255.0));
                    }
                    dst[y * ds + x] = v;
                }
            }
        }
        cairo_surface_mark_dirty(a8);
        coverage_ = a8;
    });
    return coverage_;
}

namespace {

// The device pixels per user unit along x (the context's scale).
double ctxScale(cairo_t* cr) {
    // Measuring the length of a transformed unit step keeps the answer right under rotation: scale
    // 2 turned by 90 degrees gives (0, 2), so 2.
    double x = 1, y = 0;
    cairo_user_to_device_distance(cr, &x, &y);
    return std::hypot(x, y);
}

// Draws the part "from" of the picture, stretched to fill "to". Both are in points; scale turns
// the first into source pixels.
void drawSlice(cairo_t* cr, cairo_surface_t* src, double scale, const Rect& from, const Rect& to,
               double alpha) {
    // Skipping empty slices also keeps the divisions by the target size below away from zero.
    if (from.isEmpty() || to.isEmpty()) return;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src);
    // Pattern space is the source's pixels: target point -> source pixel.
    cairo_matrix_t m;
    // Cairo applies the last call first: move the target corner to zero, scale, then move to the
    // source corner. With scale 2, from x 10 width 1 and to x 10 width 80, target 50 maps to (50 -
    // 10) * 2 / 80 + 20 = 21, the middle of source pixels 20 to 22.
    cairo_matrix_init_translate(&m, from.x() * scale, from.y() * scale);
    cairo_matrix_scale(&m, from.width() * scale / to.width(), from.height() * scale / to.height());
    cairo_matrix_translate(&m, -to.x(), -to.y());
    cairo_pattern_set_matrix(p, &m);
    // Pad so that a stretched middle does not fade at the picture's edge.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // Corners (drawn 1:1) and thin stretched strips (UIKit caps leave a middle
    // of one point) look the same sampled nearest, which is far cheaper.
    auto plain = [&](double src, double dst) {
        // True for a source length of up to two pixels, with a little room for rounding, or for
        // one that matches its device length.
        return src * scale <= 2.01 || std::fabs(src * scale - dst * ctxScale(cr)) < 1e-6;
    };
    const bool nearest = plain(from.width(), to.width()) && plain(from.height(), to.height());
    cairo_pattern_set_filter(p, nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, to.x(), to.y(), to.width(), to.height());
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        // A fill takes no alpha, so clip to the rectangle and paint instead. Without the restore
        // the clip would stay and cut off the slices that follow.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
}

} // namespace

void Image::drawInRect(Context& ctx, const Rect& rect, double alpha) const {
    if (rect.isEmpty() || pixelWidth() <= 0 || pixelHeight() <= 0) return;
    const double a = alpha * ctx.alpha();
    const Size s = size();
    ctx.paint(
        [&](cairo_t* cr) {
            // At its natural size a picture with caps needs no slicing, since nothing would be
            // stretched.
            if (!isStretchable() || (rect.width() == s.width && rect.height() == s.height)) {
                cairo_save(cr);
                cairo_new_path(cr);
                cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
                // Padding continues the edge pixels without end, so this clip is what keeps the
                // paint inside rect.
                cairo_clip(cr);
                cairo_translate(cr, rect.x(), rect.y());
                // The surface is measured in pixels, so divide by pixels and not points: 40 pixels
                // across 100 points scale by 2.5.
                cairo_scale(cr, rect.width() / pixelWidth(), rect.height() / pixelHeight());
                cairo_set_source_surface(cr, surface_, 0, 0);
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_paint_with_alpha(cr, a);
                cairo_restore(cr);
                return;
            }
            // Nine slices: corners whole, edges stretched along, middle both
            // ways. Caps larger than the target shrink in proportion.
            EdgeInsets c = caps_;
            auto fit = [](double& lo, double& hi, double avail) {
                // Caps of 10 and 30 with 20 available are halved to 5 and 15, which leaves no
                // middle.
                if (lo + hi > avail && lo + hi > 0) {
                    const double k = avail / (lo + hi);
                    lo *= k;
                    hi *= k;
                }
            };
            double dl = c.left, dr = c.right, dt = c.top, db = c.bottom;
            fit(dl, dr, rect.width());
            fit(dt, db, rect.height());
            // The source is cut at the full caps and the target at the fitted ones, so a shrunken
            // corner still shows the whole corner. A picture 21 wide with caps of 10, drawn from 0
            // to 100, is cut at 0, 10, 11, 21 and placed at 0, 10, 90, 100.
            const double sx[4] = {0, c.left, s.width - c.right, s.width};
            const double sy[4] = {0, c.top, s.height - c.bottom, s.height};
            const double dx[4] = {rect.x(), rect.x() + dl, rect.maxX() - dr, rect.maxX()};
            const double dy[4] = {rect.y(), rect.y() + dt, rect.maxY() - db, rect.maxY()};
            // drawSlice() adds its rectangle to the current path, so a leftover path would be
            // filled along with the first slice.
            cairo_new_path(cr);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    drawSlice(cr, surface_, scale_, Rect(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]),
                              Rect(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]), a);
        },
        rect);
}

void Image::drawAtPoint(Context& ctx, Point point, double alpha) const {
    const Size s = size();
    // The target has the natural size, so even a stretchable picture is drawn whole.
    drawInRect(ctx, Rect(point, s), alpha);
}

Color Image::pixel(int x, int y) const {
    // No scale is applied: x and y count pixels, not points.
    return readPixel(surface_, x, y);
}

std::vector<std::uint8_t> Image::pngData() const {
    return encodePng(surface_);
}

// Draws a grey box with a border and both diagonals. The saved state gives the caller back its
// colours and line width.
void drawPlaceholder(Context& ctx, const Rect& rect) {
    if (rect.isEmpty()) return;
    ctx.saveGState();
    ctx.setFillColor(Color::white(0.88));
    ctx.fillRect(rect);
    ctx.setStrokeColor(Color::white(0.62));
    ctx.setLineWidth(1);
    // A stroke lies half on each side of its line, so moving in by half its width keeps the border
    // inside rect: a box from 0 to 10 is stroked along 0.5 and 9.5.
    const Rect in = rect.insetBy(0.5, 0.5);
    ctx.strokeRect(in);
    ctx.setLineWidth(0.5);
    ctx.strokeLine(in.origin, {in.maxX(), in.maxY()});
    ctx.strokeLine({in.maxX(), in.minY()}, {in.minX(), in.maxY()});
    ctx.restoreGState();
}

} // namespace gfx
