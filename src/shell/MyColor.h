/*
 * Declares the palette as static methods, so no MyColor object is needed, along with a free
 * function that colours a value by its base. The fixed colours come back directly, the indexed
 * ones as optionals that the caller must test before use.
 */
#pragma once

#include "gfx/Color.h"

#include <cstdint>
#include <optional>

// The quote screens' palette.
class MyColor {
public:
    // These take no argument and cannot come back empty.
    static gfx::Color rgbBackGround();
    static gfx::Color rgbBorder();
    static gfx::Color rgbText();
    static gfx::Color rgbHighLight();
    static gfx::Color rgbName();
    static gfx::Color rgbNameCode();
    static gfx::Color rgbRise();
    static gfx::Color rgbFall();
    static gfx::Color rgbEqual();
    static gfx::Color rgbVolumn();
    static gfx::Color rgbAmount();
    static gfx::Color rgbLine1();
    static gfx::Color rgbLine2();
    static gfx::Color rgbLine3();
    static gfx::Color rgbPicFall();
    static gfx::Color rgbHL_BG();
    static gfx::Color rgbMemo();
    static gfx::Color rgbBlue();
    static gfx::Color rgbDarkGray();
    static gfx::Color rgbDDBLRise();
    static gfx::Color rgbDDBLFall();
    static gfx::Color rgbDarkRed();

    // Indexed colours; none outside their table.
    static std::optional<gfx::Color> rgbInd(std::int32_t index);
    static std::optional<gfx::Color> rgbZJBY(std::int32_t index);
    static std::optional<gfx::Color> rgbSell(std::int32_t index);
    static std::optional<gfx::Color> rgbBuy(std::int32_t index);
    // Takes indices 0 to 2, where the four methods above take 0 to 3.
    static std::optional<gfx::Color> rgbCJZJ(std::int32_t index);
};

// Plain white for a value of 0, red above the base, green below, white equal.
gfx::Color ColorForCompare(float value, float base);
