#pragma once

#include "gfx/Geometry.h"

namespace ui {

class Window;

// The mouse wheel of the desktop window, turned over point (window
// coordinates) by dy points: positive shows what lies below. It moves the
// innermost scroll view under the point that can still move that way (up
// and down, within its content); true when one did. It goes where a touch
// would land: over a modal's dimmed backdrop nothing moves, as nothing
// under a modal takes a tap.
bool scrollByWheel(Window& window, gfx::Point point, double dy);

} // namespace ui
