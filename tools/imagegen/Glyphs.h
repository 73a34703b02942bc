#pragma once

#include <string>

#include "gfx/Color.h"
#include "gfx/Context.h"

// Simple line icons drawn in a square box: outline strokes in one colour.
// Returns false for an unknown glyph name.
bool drawGlyph(gfx::Context& ctx, const std::string& glyph, const gfx::Rect& box, gfx::Color color);
