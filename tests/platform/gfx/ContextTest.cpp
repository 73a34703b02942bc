/*
 * Draws small scenes into memory and probes single pixels whose colour can be worked out by hand.
 * Wherever a Surface's pixels are read, the Context that drew them has already ended with its
 * inner block. Drawing calls and pixelAt take points, with y growing downwards, while pixel takes
 * device pixels, which are points times the surface's scale. Probes lie away from edges where they
 * can, and antialiasing is turned off where a stroke's exact borders matter.
 */
#include "gfx/Context.h"

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "gfx/Surface.h"

using namespace gfx;
using gfxtest::near;

namespace {

const Color kRed = Color::red();
const Color kBlue = Color::blue();
const Color kClear = Color::clear();

} // namespace

TEST(Context, FillAndStrokeLandOnTheScaledPixels) {
    Surface s(20, 20, 2);
    {
        Context ctx(s);
        ctx.setFillColor(kRed);
        ctx.fillRect({2, 2, 6, 6});
        // Without antialiasing a pixel is either fully covered or untouched, so the stroke can be
        // compared with plain colours.
        ctx.setShouldAntialias(false);
        ctx.setStrokeColor(kBlue);
        ctx.setLineWidth(2);
        // The stroke is centred on the edge: at width 2 the left side covers x from 9 to 11
        // points, pixels 18 to 21. Pixel 20 is therefore blue, and pixel 28, at 14 points, lies in
        // the empty middle.
        ctx.strokeRect({10, 10, 8, 8});
    }
    EXPECT_EQ(s.pixelWidth(), 40);
    EXPECT_TRUE(near(s.pixel(4, 4), kRed));     // point (2, 2)
    EXPECT_TRUE(near(s.pixel(15, 15), kRed));   // point (7.5, 7.5)
    EXPECT_TRUE(near(s.pixel(16, 16), kClear)); // point (8, 8): outside
    EXPECT_TRUE(near(s.pixel(20, 28), kBlue));  // on the left edge of the stroke
    EXPECT_TRUE(near(s.pixel(28, 28), kClear)); // inside the stroked square
    EXPECT_TRUE(near(s.pixelAt({14, 14}), kClear));
}

TEST(Context, EvenOddLeavesTheHoleWindingFillsIt) {
    for (bool evenOdd : {false, true}) {
        Surface s(30, 30, 1);
        {
            Context ctx(s);
            ctx.setFillColor(kRed);
            ctx.addRect({0, 0, 30, 30});
            // Both rectangles run the same way round, so the middle is enclosed twice. The winding
            // rule fills any count other than zero; even-odd leaves a count of two empty.
            ctx.addRect({10, 10, 10, 10});
            ctx.fillPath(evenOdd);
            // Filling uses up the path, so the next shape starts from nothing.
            EXPECT_TRUE(ctx.isPathEmpty());
        }
        EXPECT_TRUE(near(s.pixel(2, 2), kRed));
        EXPECT_TRUE(near(s.pixel(15, 15), evenOdd ? kClear : kRed)) << "evenOdd " << evenOdd;
    }
}

TEST(Context, ClipsToRectAndPathUntilRestored) {
    Surface s(20, 20, 1);
    {
        Context ctx(s);
        ctx.saveGState();
        ctx.clipToRect({0, 0, 10, 20});
        ctx.addEllipseInRect({0, 0, 20, 20});
        // A new clip narrows the one before it. Pixel (15, 10) is inside the circle but outside
        // the rectangle, and (1, 1) is the reverse, about 12 from a centre whose radius is 10;
        // both stay clear.
        ctx.clip();
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 20, 20});
        ctx.restoreGState();
        ctx.setFillColor(kBlue);
        ctx.fillRect({15, 0, 5, 2}); // clip gone after restore
        ctx.restoreGState();         // unbalanced restore is ignored
    }
    EXPECT_TRUE(near(s.pixel(5, 10), kRed));
    EXPECT_TRUE(near(s.pixel(15, 10), kClear)); // right of the rect clip
    EXPECT_TRUE(near(s.pixel(1, 1), kClear));   // outside the circle
    EXPECT_TRUE(near(s.pixel(17, 1), kBlue));
}

TEST(Context, SaveRestoreKeepsColoursAlphaAndTransform) {
    Surface s(10, 10, 1);
    Context ctx(s);
    ctx.setFillColor(kRed);
    ctx.saveGState();
    ctx.setFillColor(kBlue);
    ctx.setAlpha(0.5);
    ctx.translate(3, 4);
    ctx.restoreGState();
    EXPECT_EQ(ctx.fillColor(), kRed);
    EXPECT_EQ(ctx.alpha(), 1);
    EXPECT_TRUE(ctx.ctm().isIdentity());
}

TEST(Context, TwoAndFourStopLinearGradients) {
    Surface s(100, 10, 1);
    {
        Context ctx(s);
        // A linear gradient has no limit across its axis and would colour all ten rows, so the
        // clip is what keeps row 7 clear.
        ctx.clipToRect({0, 0, 100, 5});
        ctx.drawLinearGradient(Gradient::twoStop(Color::black(), Color::whiteColor()), {0, 0}, {100, 0});
    }
    EXPECT_NEAR(s.pixel(0, 2).r, 0, 0.02);
    // Colour is taken at the pixel's centre: 50.5 of 100 gives 0.505, which the tolerance of 0.02
    // allows for.
    EXPECT_NEAR(s.pixel(50, 2).r, 0.5, 0.02);
    EXPECT_NEAR(s.pixel(99, 2).r, 1, 0.02);
    EXPECT_TRUE(near(s.pixel(50, 7), kClear)); // outside the clip

    Surface f(1, 100, 1);
    {
        Context ctx(f);
        // Two stops at the same place, 0.5, make a hard edge at y = 50 in place of a blend.
        ctx.drawLinearGradient(Gradient::fourStop(kRed, 0.5, kRed, 0.5, kBlue, kBlue), {0, 0}, {0, 100});
    }
    EXPECT_TRUE(near(f.pixel(0, 25), kRed));
    EXPECT_TRUE(near(f.pixel(0, 75), kBlue));
}

TEST(Context, GradientDoesNotExtendPastItsEndsUnlessAsked) {
    for (bool extend : {false, true}) {
        Surface s(100, 2, 1);
        {
            Context ctx(s);
            // The ends lie at x = 25 and x = 75, so pixels 10 and 90 are beyond them and take
            // colour only when the end colours are extended.
            ctx.drawLinearGradient(Gradient::twoStop(kRed, kBlue), {25, 0}, {75, 0}, {extend, extend});
        }
        EXPECT_TRUE(near(s.pixel(10, 0), extend ? kRed : kClear)) << extend;
        EXPECT_TRUE(near(s.pixel(90, 0), extend ? kBlue : kClear)) << extend;
    }
}

TEST(Context, BlendModes) {
    struct Case {
        BlendMode mode;
        Color top;
        Color want;
    };
    const Color under = Color::rgba(0.5, 0.8, 0.2);
    // Darken keeps the smaller value of each channel: against 0.5, 0.8, 0.2, the top colour 0.2,
    // 0.9, 0.6 gives 0.2, 0.8, 0.2. Multiply gives 0.5 x 0.5 = 0.25, 0.8 x 0.5 = 0.4 and 0.2 x 1 =
    // 0.2.
    const Case cases[] = {
        {BlendMode::Normal, Color::rgba(0.2, 0.4, 0.6), Color::rgba(0.2, 0.4, 0.6)},
        {BlendMode::Darken, Color::rgba(0.2, 0.9, 0.6), Color::rgba(0.2, 0.8, 0.2)},
        {BlendMode::Multiply, Color::rgba(0.5, 0.5, 1.0), Color::rgba(0.25, 0.4, 0.2)},
    };
    for (const Case& c : cases) {
        Surface s(4, 4, 1);
        {
            Context ctx(s);
            ctx.setFillColor(under);
            ctx.fillRect({0, 0, 4, 4});
            // Set only after the lower colour is down, so that the mode affects the second fill
            // alone.
            ctx.setBlendMode(c.mode);
            ctx.setFillColor(c.top);
            ctx.fillRect({0, 0, 4, 4});
        }
        EXPECT_TRUE(near(s.pixel(1, 1), c.want)) << int(c.mode);
    }
}

TEST(Context, AlphaAndColourAlphaMultiply) {
    Surface s(4, 4, 1);
    {
        Context ctx(s);
        ctx.setAlpha(0.5);
        ctx.setFillColor(kRed.withAlpha(0.5));
        ctx.fillRect({0, 0, 4, 4});
    }
    EXPECT_TRUE(near(s.pixel(1, 1), kRed.withAlpha(0.25)));
}

TEST(Context, DashedLineHasGaps) {
    Surface s(40, 4, 1);
    {
        Context ctx(s);
        ctx.setShouldAntialias(false);
        ctx.setStrokeColor(kRed);
        ctx.setLineWidth(2);
        // Four points on and four off from the start of the line: red from 0 to 4, a gap to 8,
        // then red to 12. The probes at 1, 5 and 9 fall in one stretch each.
        ctx.setLineDash(0, {4, 4});
        ctx.strokeLine({0, 2}, {40, 2});
    }
    EXPECT_TRUE(near(s.pixel(1, 2), kRed));
    EXPECT_TRUE(near(s.pixel(5, 2), kClear));
    EXPECT_TRUE(near(s.pixel(9, 2), kRed));
}

TEST(Context, BadDashAndSingularScaleLeaveTheContextUsable) {
    Surface s(4, 4, 1);
    {
        Context ctx(s);
        ctx.setLineDash(0, {0, 0});
        ctx.setLineDash(0, {-1, 2});
        // A zero scale or an all-zero matrix would flatten everything drawn later to nothing. The
        // fill still reaches pixel (2, 2), so both calls leave the transform as it was.
        ctx.scaleBy(0, 1);
        ctx.concat({0, 0, 0, 0, 0, 0});
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 4, 4});
    }
    EXPECT_TRUE(near(s.pixel(2, 2), kRed));
}

TEST(Context, TransformsMoveWhatIsDrawn) {
    Surface s(20, 20, 1);
    {
        Context ctx(s);
        ctx.translate(10, 10);
        ctx.rotate(M_PI / 2); // +x now points down
        ctx.setFillColor(kRed);
        // A point (x, y) lands at (10 - y, 10 + x), so the rectangle covers x from 9 to 11 and y
        // from 12 to 18. Without the rotation it would cover (15, 10) instead.
        ctx.fillRect({2, -1, 6, 2});
        // Each call works in the axes left by the one before, so the rotation does not move the
        // origin. In the reverse order tx would be -10.
        EXPECT_NEAR(ctx.ctm().tx, 10, 1e-9);
    }
    EXPECT_TRUE(near(s.pixel(10, 15), kRed));
    EXPECT_TRUE(near(s.pixel(15, 10), kClear));
}

TEST(Context, ArcDirectionFollowsTheScreen) {
    // From angle 0 to pi/2 clockwise on screen is the lower right quarter.
    for (bool clockwise : {true, false}) {
        Surface s(20, 20, 1);
        {
            Context ctx(s);
            ctx.moveTo(10, 10);
            // Starting at the centre and closing the path makes a wedge. Clockwise it is the lower
            // right quarter; the other way it is the remaining three quarters, so the two probes
            // swap colours.
            ctx.addArc(10, 10, 9, 0, M_PI / 2, clockwise);
            ctx.closePath();
            ctx.setFillColor(kRed);
            ctx.fillPath();
        }
        EXPECT_TRUE(near(s.pixel(14, 14), clockwise ? kRed : kClear)) << clockwise;
        EXPECT_TRUE(near(s.pixel(5, 5), clockwise ? kClear : kRed)) << clockwise;
    }
}

TEST(Context, ShadowFallsAtItsOffsetAndShapeStaysOnTop) {
    Surface s(40, 40, 1);
    {
        Context ctx(s);
        // With no blur the shadow is a hard-edged copy, from 10 to 20 against the shape's 5 to 15.
        // Pixel 10 lies in both and must be red, 18 is in the shadow only, and 22 is past both.
        ctx.setShadow({5, 5}, 0, Color::black());
        ctx.setFillColor(kRed);
        ctx.fillRect({5, 5, 10, 10});
    }
    EXPECT_TRUE(near(s.pixel(10, 10), kRed));
    EXPECT_TRUE(near(s.pixel(18, 18), Color::black()));
    EXPECT_TRUE(near(s.pixel(22, 22), kClear));
    EXPECT_TRUE(near(s.pixel(3, 3), kClear));
}

TEST(Context, BlurredShadowFadesOut) {
    Surface s(60, 60, 1);
    {
        Context ctx(s);
        // The shape ends at y = 30 and its shadow, before blurring, spans 20 to 40. The samples at
        // 36, 41 and 55 thus see only shadow: inside it, just past its edge, and where it has died
        // out.
        ctx.setShadow({0, 10}, 8, Color::black());
        ctx.setFillColor(kRed);
        ctx.fillRect({20, 10, 20, 20});
    }
    const double deep = s.pixel(30, 36).a, edge = s.pixel(30, 41).a, far = s.pixel(30, 55).a;
    EXPECT_GT(deep, edge);
    EXPECT_GT(edge, far);
    EXPECT_GT(edge, 0);
    EXPECT_NEAR(far, 0, 0.01);
}

TEST(Context, ClipToGreyMaskKeepsTheWhiteParts) {
    BitmapContext mask(10, 10, 1, PixelFormat::Grey8);
    mask.setFillColor(Color::whiteColor());
    mask.fillRect({0, 0, 5, 10}); // left half white, right half black
    ImagePtr m = mask.image();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isGrey());

    Surface s(20, 20, 1);
    {
        Context ctx(s);
        // The 10-point mask is stretched over 20 points, so its white half lets through x from 0
        // to 10.
        ctx.clipToMask(*m, {0, 0, 20, 20});
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 20, 20});
    }
    EXPECT_TRUE(near(s.pixel(4, 10), kRed));
    EXPECT_TRUE(near(s.pixel(15, 10), kClear));
}

TEST(Context, ClipToMaskAlsoClipsOutsideItsRect) {
    BitmapContext mask(4, 4, 1, PixelFormat::Grey8);
    mask.setFillColor(Color::whiteColor());
    // The mask is white all over, so only the limits of its rectangle, 5 to 15, can account for
    // the clear pixels.
    mask.fillRect({0, 0, 4, 4});
    Surface s(20, 20, 1);
    {
        Context ctx(s);
        ctx.clipToMask(*mask.image(), {5, 5, 10, 10});
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 20, 20});
    }
    EXPECT_TRUE(near(s.pixel(10, 10), kRed));
    EXPECT_TRUE(near(s.pixel(2, 2), kClear));
    EXPECT_TRUE(near(s.pixel(17, 17), kClear));
}

TEST(Context, PathValueContainsAndBounds) {
    Path p;
    p.addRoundedRect({0, 0, 20, 10}, 5);
    EXPECT_TRUE(p.contains({10, 5}));
    // The corner's arc is centred on (5, 5) with radius 5, and this point is about 6.4 away from
    // it.
    EXPECT_FALSE(p.contains({0.5, 0.5})); // the rounded corner
    EXPECT_EQ(p.boundingBox(), Rect(0, 0, 20, 10));
    Path ring;
    ring.addRect({0, 0, 10, 10});
    ring.addRect({3, 3, 4, 4});
    EXPECT_TRUE(ring.contains({5, 5}));
    EXPECT_FALSE(ring.contains({5, 5}, true));
}

TEST(Context, ShadowAndMaskFollowScaleAndTransform) {
    BitmapContext mask(10, 10, 2, PixelFormat::Grey8);
    mask.setFillColor(Color::whiteColor());
    mask.fillRect({0, 0, 5, 10});
    Surface s(40, 40, 2);
    {
        Context ctx(s);
        // Everything below moves by 10 points: the mask covers 10 to 30 with its white half ending
        // at 20, and the blue square lands at 30 to 35 with its shadow at 32 to 37.
        ctx.translate(10, 10);
        ctx.saveGState();
        ctx.clipToMask(*mask.image(), {0, 0, 20, 20});
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 20, 20});
        // Needed before the next fill, which lies wholly outside the mask and would be clipped
        // away.
        ctx.restoreGState();
        ctx.setShadow({2, 2}, 0, Color::black());
        ctx.setFillColor(kBlue);
        ctx.fillRect({20, 20, 5, 5});
    }
    EXPECT_TRUE(near(s.pixelAt({15, 20}), kRed));   // white half of the mask
    EXPECT_TRUE(near(s.pixelAt({25, 20}), kClear)); // black half
    EXPECT_TRUE(near(s.pixelAt({32, 32}), kBlue));
    EXPECT_TRUE(near(s.pixelAt({36, 36}), Color::black())); // shadow 2 points off
    EXPECT_TRUE(near(s.pixelAt({38, 38}), kClear));
}

TEST(Context, TransparencyLayerCompositesOnceWithItsAlpha) {
    Surface s(30, 10, 1);
    {
        Context ctx(s);
        // Set before the layer begins, so it applies once to the finished layer. Applied to each
        // fill instead, it would make the overlap from 10 to 20 reach 0.75.
        ctx.setAlpha(0.5);
        ctx.beginTransparencyLayer();
        ctx.setFillColor(kRed);
        ctx.fillRect({0, 0, 20, 10});
        ctx.fillRect({10, 0, 20, 10}); // overlaps the first: no darker band
        ctx.translate(5, 0);           // left unbalanced inside the layer
        ctx.saveGState();
        // Ending the layer also discards the translation and the saved state left open inside it,
        // so the caller's transform and stack are as they were.
        ctx.endTransparencyLayer();
        ctx.restoreGState(); // nothing saved outside: ignored
        ctx.setAlpha(1);
        ctx.setFillColor(kBlue);
        ctx.fillRect({0, 0, 1, 1}); // the transform did not leak out of the layer
    }
    EXPECT_TRUE(near(s.pixel(5, 5), kRed.withAlpha(0.5)));
    EXPECT_TRUE(near(s.pixel(15, 5), kRed.withAlpha(0.5)));
    EXPECT_TRUE(near(s.pixel(25, 5), kRed.withAlpha(0.5)));
    EXPECT_TRUE(near(s.pixel(0, 0), kBlue));
    EXPECT_TRUE(near(s.pixel(6, 0), kRed.withAlpha(0.5)));
}
