/*
 * Holds a colour as four doubles with constexpr makers, so colours can be built and compared at
 * compile time. Integer forms share one path: hex splits its bytes and hands them to rgb255, which
 * divides by 255. Components are stored as given, with no clamping to the 0 to 1 range.
 */
#pragma once

#include <cstdint>

namespace gfx {

// A colour as red, green, blue and alpha, each 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    // From 0-255 components, as palettes are usually written.
    static constexpr Color rgb255(int r, int g, int b, double a = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    // From 0xRRGGBB.
    static constexpr Color hex(std::uint32_t rgb, double a = 1) {
        // Bits above the low 24 are masked off, so alpha comes only from the second argument.
        // 0xFF8000 splits into 255, 128, 0 and gives about 1, 0.502, 0.
        return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, a);
    }
    static constexpr Color white(double w, double a = 1) { return {w, w, w, a}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0, 1}; }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr bool isClear() const { return a <= 0; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace gfx
