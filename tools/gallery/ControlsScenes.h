#pragma once

#include <filesystem>

namespace ui {
class TestDriver;
class Window;
} // namespace ui

// Pages of the built-in controls for the gallery: text fields, switches, a
// slider, segmented controls, page dots, a tinted bar, buttons, badges, an
// activity label and a text view; then a grouped table under an action sheet
// that hosts a toolbar and a picker; then a date picker under a popover.
// Renders each to PNG in dir; false when a file could not be written.
bool renderControlScenes(ui::TestDriver& driver, ui::Window& window, const std::filesystem::path& dir);
