#pragma once

#include <filesystem>

namespace ui {
class TestDriver;
class Window;
} // namespace ui

// Web pages for the gallery, from the demo server's documents: the
// e-signature agreement in a navigation page (its top, then further down),
// and the calculator page in an HTML pop-up over a page. Renders each to
// PNG in dir; false when a file could not be written or read.
bool renderWebScenes(ui::TestDriver& driver, ui::Window& window, const std::filesystem::path& dir);
