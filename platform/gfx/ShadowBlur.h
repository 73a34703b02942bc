#pragma once

#include <cairo.h>

#include "gfx/Color.h"

namespace gfx {

// Paints the shadow of content (a group popped from cr): its coverage, moved
// by (dx, dy) device pixels, blurred by blur pixels, in color.
void drawShadow(cairo_t* cr, cairo_pattern_t* content, double dx, double dy, double blur, Color color);

// Box-blurs an A8 surface in place, three passes (close to a Gaussian).
void blurAlpha(cairo_surface_t* a8, int radius);

} // namespace gfx
