#include "shell/DrawingFunctions.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "quote/ZELStock.h"
#include "shell/GlobalConfig.h"
#include "shell/kpField.h"

#include <gtest/gtest.h>

namespace {

// Counts the pixels of a surface that are not clear.
int inkedPixels(const gfx::Surface& surface) {
    int count = 0;
    for (int y = 0; y < surface.pixelHeight(); ++y)
        for (int x = 0; x < surface.pixelWidth(); ++x)
            if (!surface.pixel(x, y).isClear()) ++count;
    return count;
}

} // namespace

TEST(DrawingFunctionsTest, FontTypes) {
    EXPECT_FALSE(FontForType(5));
    EXPECT_FALSE(FontForType(-1));
    ASSERT_TRUE(FontForType(18));
    EXPECT_EQ(FontForType(18)->size(), 18);
    EXPECT_TRUE(FontForType(0)->isBold());
    EXPECT_EQ(SizeOfText(std::nullopt, 1).width, 0);
    EXPECT_GT(SizeOfText(std::string("600000"), 1).width, 0);
}

TEST(DrawingFunctionsTest, TextRectForAnchor) {
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    auto centred = TextRectForAnchor(10, 0, kAnchorHCenter, 0);
    EXPECT_EQ(centred.origin.x, 0);
    EXPECT_EQ(centred.size.width, 20);
    auto nearRight = TextRectForAnchor(300, 0, kAnchorHCenter, 0);
    EXPECT_EQ(nearRight.origin.x, 280);
    EXPECT_EQ(nearRight.size.width, 40);
    auto rightBottom = TextRectForAnchor(100, 50, kAnchorRight | kAnchorBottom, 1);
    EXPECT_EQ(rightBottom.origin.x, 0);
    EXPECT_EQ(rightBottom.size.width, 100);
    EXPECT_EQ(rightBottom.origin.y + rightBottom.size.height, 50);
    auto plain = TextRectForAnchor(10, 5, 0, 1);
    EXPECT_EQ(plain.size.width, 470); // runs to the screen height, the longer side
    EXPECT_EQ(plain.origin.y, 5);
}

TEST(DrawingFunctionsTest, TextDrawsOnTheCurrentContextOnly) {
    gfx::Surface surface(100, 30, 1);
    gfx::Context ctx(surface);
    DrawTextAt(std::string("10.35"), 0, 0, 0, gfx::Color::red(), 1); // no current context: nothing
    EXPECT_EQ(inkedPixels(surface), 0);
    {
        GraphicsContextScope scope(ctx);
        EXPECT_EQ(CurrentGraphicsContext(), &ctx);
        auto row = std::make_shared<ZELStock>();
        row->fields.emplace();
        row->fields->push_back({"zjcj", std::string("10.35")});
        kpField field;
        field.setFont(1);
        field.setValue(row, "name"); // no such field: draws nothing
        field.drawAt(0, 0, 0);
        EXPECT_EQ(inkedPixels(surface), 0);
        field.setValue(row, "zjcj");
        EXPECT_GT(field.getStringWidth(), 0);
        field.drawAt(0, 0, 0);
        EXPECT_GT(inkedPixels(surface), 0);
    }
    EXPECT_EQ(CurrentGraphicsContext(), nullptr);
}

TEST(DrawingFunctionsTest, ShapesUseTheGivenColour) {
    gfx::Surface surface(20, 20, 1);
    gfx::Context ctx(surface);
    FillRectBetween(ctx, 2, 2, 10, 10, gfx::Color::green());
    EXPECT_EQ(surface.pixel(5, 5), gfx::Color::green());
    EXPECT_TRUE(surface.pixel(15, 15).isClear());
}
