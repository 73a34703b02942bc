#pragma once

#include <string>

#include "Manifest.h"
#include "gfx/Context.h"

// Draws one manifest picture into ctx (a context as large as the picture, in
// points). Returns an error text, empty on success.
std::string drawStyle(gfx::Context& ctx, const ManifestEntry& entry);
