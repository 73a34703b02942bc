#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gfx/Color.h"

namespace gfx {

// Unpremultiplied colour of one pixel of an ARGB32 or A8 image surface;
// clear outside it.
Color readPixel(cairo_surface_t* s, int x, int y);
// Grey level of a colour as its luminance.
inline double luminance(double r, double g, double b) {
    return 0.299 * r + 0.587 * g + 0.114 * b;
}
// A copy of an ARGB32 surface whose pixels are their own luminance, opaque.
cairo_surface_t* greyCopy(cairo_surface_t* s);
std::vector<std::uint8_t> encodePng(cairo_surface_t* s);

} // namespace gfx
