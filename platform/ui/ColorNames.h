#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gfx/Color.h"

namespace ui {

// Colours written as text: the common colour names ("red", "darkGray",
// "lightBlue", case and spaces ignored) and hex forms ("#RGB", "#RRGGBB",
// "#RRGGBBAA", with "0x" or no prefix). Anything else is not a colour.
std::optional<gfx::Color> colorWithName(std::string_view name);
std::optional<gfx::Color> colorWithHexString(std::string_view hex);
// Either of the two.
std::optional<gfx::Color> colorFromString(std::string_view text);
// "#RRGGBB", or "#RRGGBBAA" when not opaque.
std::string hexStringFromColor(const gfx::Color& color);
// The name of the listed colour equal to color (to 1/255), if any.
std::optional<std::string> closestColorName(const gfx::Color& color);

} // namespace ui
