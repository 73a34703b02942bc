/*
 * Checks fixed palette colours, indexed colours that come back empty outside their range, and the
 * colour chosen by comparing two values.
 */
#include "shell/MyColor.h"

#include <gtest/gtest.h>

TEST(MyColorTest, PaletteAndIndexedColours) {
    EXPECT_EQ(MyColor::rgbBackGround(), gfx::Color::rgb255(7, 32, 58));
    EXPECT_EQ(MyColor::rgbFall(), gfx::Color::rgb255(0, 255, 96));
    EXPECT_EQ(MyColor::rgbBuy(3), gfx::Color::rgb255(255, 96, 96));
    EXPECT_FALSE(MyColor::rgbInd(4));
    EXPECT_FALSE(MyColor::rgbInd(-1));
    EXPECT_TRUE(MyColor::rgbCJZJ(2));
    EXPECT_FALSE(MyColor::rgbCJZJ(3));
}

TEST(MyColorTest, CompareColours) {
    // A first value of zero stays white, although 0 is greater than -5.
    EXPECT_EQ(ColorForCompare(0, -5), gfx::Color::whiteColor());
    EXPECT_EQ(ColorForCompare(2, 1), gfx::Color::red());
    EXPECT_EQ(ColorForCompare(1, 2), gfx::Color::green());
    EXPECT_EQ(ColorForCompare(2, 2), gfx::Color::whiteColor());
}
