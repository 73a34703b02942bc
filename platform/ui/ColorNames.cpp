/*
 * Turns colour text into gfx::Color values and back. colorFromString tries the hex form first and
 * then the name, and a parser that cannot read its input returns an empty optional. Names are
 * reduced to a plain key before a linear scan of one table, which the reverse lookup scans too.
 */
#include "ui/ColorNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

// One row: a key in the form normalize() yields, and its colour as 0xRRGGBB. Where rows share a
// value the earlier one wins the reverse lookup, so 0x00FF00 gives "green", not "lime".
struct Named {
    const char* name;
    std::uint32_t rgb;
};

// Lower-case names without spaces; the platform's named colours first.
constexpr Named kNames[] = {
    {"black", 0x000000},     {"white", 0xFFFFFF},     {"red", 0xFF0000},       {"green", 0x00FF00},
    {"blue", 0x0000FF},      {"yellow", 0xFFFF00},    {"cyan", 0x00FFFF},      {"magenta", 0xFF00FF},
    {"orange", 0xFF8000},    {"purple", 0x800080},    {"brown", 0x996633},     {"gray", 0x808080},
    {"grey", 0x808080},      {"darkgray", 0x555555},  {"darkgrey", 0x555555},  {"lightgray", 0xAAAAAA},
    {"lightgrey", 0xAAAAAA}, {"darkred", 0x8B0000},   {"darkgreen", 0x006400}, {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"navy", 0x000080},      {"teal", 0x008080},      {"olive", 0x808000},
    {"maroon", 0x800000},    {"silver", 0xC0C0C0},    {"gold", 0xFFD700},      {"pink", 0xFFC0CB},
    {"skyblue", 0x87CEEB},   {"steelblue", 0x4682B4}, {"crimson", 0xDC143C},   {"lime", 0x00FF00},
};

// Drops spaces, underscores and hyphens too, so "Dark-Gray Color" becomes "darkgray". A bare
// "color" stays whole, since the suffix is cut only when something precedes it.
std::string normalize(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "redColor" reads as "red".
    if (out.size() > 5 && out.compare(out.size() - 5, 5, "color") == 0) out.resize(out.size() - 5);
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<gfx::Color> colorWithName(std::string_view name) {
    const std::string key = normalize(name);
    if (key == "clear") return gfx::Color::clear();
    for (const auto& n : kNames)
        if (key == n.name) return gfx::Color::hex(n.rgb);
    return std::nullopt;
}

std::optional<gfx::Color> colorWithHexString(std::string_view hex) {
    while (!hex.empty() && hex.front() == ' ')
        hex.remove_prefix(1);
    while (!hex.empty() && hex.back() == ' ')
        hex.remove_suffix(1);
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
        hex.remove_prefix(2);
    // Counted after outer spaces and one prefix are gone; four digits are refused.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t v[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const int d = hexDigit(hex[i]);
        if (d < 0) return std::nullopt;
        v[i] = static_cast<std::uint32_t>(d);
    }
    // Times 17 doubles a digit (8 becomes 0x88), so "#F80" gives 255, 136, 0.
    if (hex.size() == 3) return gfx::Color::rgb255(int(v[0] * 17), int(v[1] * 17), int(v[2] * 17));
    const int r = int(v[0] * 16 + v[1]), g = int(v[2] * 16 + v[3]), b = int(v[4] * 16 + v[5]);
    const double a = hex.size() == 8 ? (v[6] * 16 + v[7]) / 255.0 : 1.0;
    return gfx::Color::rgb255(r, g, b, a);
}

std::optional<gfx::Color> colorFromString(std::string_view text) {
    // "red" has a valid hex length but fails at 'r', so it falls through to the names.
    if (auto c = colorWithHexString(text)) return c;
    return colorWithName(text);
}

std::string hexStringFromColor(const gfx::Color& c) {
    // Clamping keeps each channel to two hex digits. Alpha 0.5 gives 127.5, rounds to 128 and
    // prints as 80; alpha 0.999 rounds to 255 and counts as opaque.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[16];
    if (byte(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Not a nearest match: each channel must lie within half a 1/255 step.
std::optional<std::string> closestColorName(const gfx::Color& c) {
    for (const auto& n : kNames) {
        const gfx::Color k = gfx::Color::hex(n.rgb);
        if (std::abs(k.r - c.r) < 0.5 / 255 && std::abs(k.g - c.g) < 0.5 / 255 &&
            std::abs(k.b - c.b) < 0.5 / 255 && c.a > 0.999)
            return std::string(n.name);
    }
    return std::nullopt;
}

} // namespace ui
