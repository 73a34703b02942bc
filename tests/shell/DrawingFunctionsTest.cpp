/*
 * Checks text layout and drawing on in-memory surfaces by reading their pixels back. Fonts are
 * picked by type number, rectangles come from an anchor and the screen size in Settings(), and
 * text goes to whichever context a GraphicsContextScope has made current. Settings() is shared by
 * the whole process, so the tests that depend on the screen size set it first. The last test draws
 * long texts through the shell's functions and through gfx directly, then compares the two
 * surfaces pixel by pixel.
 */
#include "shell/DrawingFunctions.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "quote/ZELStock.h"
#include "shell/GlobalConfig.h"
#include "shell/TextFilling.h"
#include "shell/kpField.h"

#include <gtest/gtest.h>

namespace {

// Counts the pixels of a surface that are not clear.
int inkedPixels(const gfx::Surface& surface) {
    // Walks device pixels, so a surface made with scale 2 is covered in full.
    int count = 0;
    for (int y = 0; y < surface.pixelHeight(); ++y)
        for (int x = 0; x < surface.pixelWidth(); ++x)
            if (!surface.pixel(x, y).isClear()) ++count;
    return count;
}

} // namespace

TEST(DrawingFunctionsTest, FontTypes) {
    // An unknown type gives an empty result, so callers have to test it before using the font.
    EXPECT_FALSE(FontForType(5));
    EXPECT_FALSE(FontForType(-1));
    ASSERT_TRUE(FontForType(18));
    EXPECT_EQ(FontForType(18)->size(), 18);
    EXPECT_TRUE(FontForType(0)->isBold());
    // A missing text measures as zero wide instead of failing.
    EXPECT_EQ(SizeOfText(std::nullopt, 1).width, 0);
    EXPECT_GT(SizeOfText(std::string("600000"), 1).width, 0);
}

TEST(DrawingFunctionsTest, TextRectForAnchor) {
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    // A centred text gets twice the distance to the nearer screen edge, which keeps its middle on
    // x. At x 10 that is 2 * 10 = 20 from origin 0; at x 300 it is 2 * (320 - 300) = 40 from
    // origin 280.
    auto centred = TextRectForAnchor(10, 0, kAnchorHCenter, 0);
    EXPECT_EQ(centred.origin.x, 0);
    EXPECT_EQ(centred.size.width, 20);
    auto nearRight = TextRectForAnchor(300, 0, kAnchorHCenter, 0);
    EXPECT_EQ(nearRight.origin.x, 280);
    EXPECT_EQ(nearRight.size.width, 40);
    // Here x and y are the far corner: the rectangle runs from 0 to 100 and its bottom edge lies
    // on 50.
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
    // A context exists for this surface, but without a scope it is not current, so the text has
    // nowhere to go.
    DrawTextAt(std::string("10.35"), 0, 0, 0, gfx::Color::red(), 1); // no current context: nothing
    EXPECT_EQ(inkedPixels(surface), 0);
    {
        GraphicsContextScope scope(ctx);
        EXPECT_EQ(CurrentGraphicsContext(), &ctx);
        auto row = std::make_shared<ZELStock>();
        // The row's fields are optional and have to be created before one can be added.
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
    // The end of the scope takes the context away again, so later drawing can't reach it.
    EXPECT_EQ(CurrentGraphicsContext(), nullptr);
}

TEST(DrawingFunctionsTest, ShapesUseTheGivenColour) {
    gfx::Surface surface(20, 20, 1);
    gfx::Context ctx(surface);
    // Shapes take their context as an argument, so no scope is needed here.
    FillRectBetween(ctx, 2, 2, 10, 10, gfx::Color::green());
    EXPECT_EQ(surface.pixel(5, 5), gfx::Color::green());
    EXPECT_TRUE(surface.pixel(15, 15).isClear());
}

// A long text is laid out only as far as its start fills the room it is
// drawn in: one line cut with "…" (left, centred, right) or lines wrapped by
// characters draw the same from that start as from the whole text, whatever
// the text's characters (letters and words, ideographs, a first line that
// ends early, characters without width in front).
TEST(DrawingFunctionsTest, ALongTextDrawsAsItsStartThatFillsTheRoom) {
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    // Appends whole pieces until the size is reached, so a multi-byte character is not split and
    // the result may run slightly over.
    auto repeat = [](std::string text, const std::string& piece, std::size_t bytes) {
        while (text.size() < bytes)
            text += piece;
        return text;
    };
    // U+200B takes three bytes in UTF-8, so about 3000 bytes pass before the first character with
    // any width. A start chosen by byte count alone could come out blank.
    std::string zeroWidth;
    for (int i = 0; i < 1000; ++i)
        zeroWidth += "\u200b";
    const std::string texts[] = {
        repeat("", "Quorvel Holdings 600000 ", 20000),
        repeat("", "演示股份有限公司", 20000),
        repeat("浦发银行\n", "演示股份 Demo ", 20000),
        repeat(zeroWidth, "演示 Demo ", 20000),
    };
    const auto font = FontForType(2);
    ASSERT_TRUE(font);
    struct Room {
        const char* name;
        std::int32_t x, anchor;
        bool wrapped;
    } rooms[] = {{"left", 8, 0, false},
                 {"centred", 160, kAnchorHCenter, false},
                 {"right", 300, kAnchorRight, false},
                 {"three wrapped lines", 8, 0, true}};
    const double w = 320, h = 80;
    for (const auto& text : texts) {
        // 320 is the full width of the surfaces below, so this start covers the widest of the
        // rooms.
        const std::string_view start = TextFillingWidth(text, *font, 320);
        // The texts hold at least 20000 bytes, so this bound proves that the start was really cut.
        EXPECT_LT(start.size(), 8192u);
        EXPECT_EQ(text.compare(0, start.size(), start), 0);
        for (const auto& room : rooms) {
            const gfx::Rect rect = room.wrapped ? gfx::Rect{8, 4, 200, 3 * font->lineHeight()}
                                                : TextRectForAnchor(room.x, 4, room.anchor, 2);
            const gfx::LineBreak mode = room.wrapped ? gfx::LineBreak::CharWrap : gfx::LineBreak::TailTruncation;
            // Both surfaces share size and scale, which lets their pixels be compared one to one.
            gfx::Surface drawn(w, h, 2), whole(w, h, 2);
            {
                gfx::Context ctx(drawn);
                GraphicsContextScope scope(ctx);
                if (room.wrapped)
                    DrawTextInRectWrapped(text, rect, room.anchor, gfx::Color::whiteColor(), 2);
                else
                    DrawTextAt(text, room.x, 4, room.anchor, gfx::Color::whiteColor(), 2);
            }
            {
                // The reference drawing hands its context and the whole text straight to gfx,
                // bypassing the shell's shortening.
                gfx::Context ctx(whole);
                gfx::drawTextInRect(ctx, text, rect, *font, gfx::Color::whiteColor(),
                                    room.anchor == kAnchorHCenter ? gfx::TextAlignment::Center
                                    : room.anchor == kAnchorRight ? gfx::TextAlignment::Right
                                                                  : gfx::TextAlignment::Left,
                                    mode, room.wrapped ? 0 : 1);
            }
            int differ = 0;
            for (int y = 0; y < drawn.pixelHeight(); ++y)
                for (int x = 0; x < drawn.pixelWidth(); ++x)
                    differ += drawn.pixel(x, y) == whole.pixel(x, y) ? 0 : 1;
            EXPECT_EQ(differ, 0) << room.name << ", a text of " << text.substr(0, 12);
            // Two blank surfaces would also be equal, so some ink has to be there.
            EXPECT_GT(inkedPixels(drawn), 0) << room.name;
        }
    }
    // A short text is drawn whole.
    EXPECT_EQ(TextFillingWidth("浦发银行", *font, 10).size(), std::string("浦发银行").size());
}
