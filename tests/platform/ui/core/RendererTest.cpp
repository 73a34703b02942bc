/*
 * Renders small windows into a surface and compares single pixels, repainted areas and the number
 * of drawRect calls. A renderer keeps its surface between calls: render repaints just what has
 * changed and returns those areas, while renderAll draws everything. The status bar is painted
 * over the window and follows the application's settings and the wall clock, so the fixture resets
 * the application around each test and hides the bar at the start. The last tests cover partial
 * repaints, hidden views and kept drawings.
 */
#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Counts its drawings and remembers the last dirty rectangle, which arrives in the view's own
// coordinates.
struct Painter : View {
    using View::View;
    int paints = 0;
    gfx::Rect lastDirty;
    void drawRect(gfx::Context& ctx, const gfx::Rect& dirty) override {
        ++paints;
        lastDirty = dirty;
        ctx.setFillColor(gfx::Color::blue());
        // Fills a 10 by 10 corner whatever the dirty area is, so later pixel checks must look
        // inside that corner.
        ctx.fillRect({0, 0, 10, 10});
    }
};

// Colours pass through blending and rounding in the surface, so each channel may differ by less
// than 0.02.
bool near(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02 &&
           std::abs(a.a - b.a) < 0.02;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplication().resetForTesting();
        // The bar would cover the top 20 points, where several tests read pixels.
        Application::sharedApplication().setStatusBarHidden(true);
        window = std::make_unique<Window>(gfx::Rect(0, 0, 100, 100));
        window->setBackgroundColor(gfx::Color::whiteColor());
    }
    void TearDown() override { Application::sharedApplication().resetForTesting(); }
    std::unique_ptr<Window> window;
};

TEST_F(RendererTest, PaintsBackgroundsCornersBordersAlphaAndClipping) {
    auto box = View::create(gfx::Rect(10, 10, 40, 40));
    box->setBackgroundColor(gfx::Color::red());
    box->layer().setCornerRadius(10);
    box->layer().setBorderWidth(2);
    box->layer().setBorderColor(gfx::Color::black());
    box->setClipsToBounds(true);
    auto overflow = View::create(gfx::Rect(30, 30, 40, 40)); // sticks out: cut at the box
    overflow->setBackgroundColor(gfx::Color::green());
    box->addSubview(overflow);
    auto faint = View::create(gfx::Rect(60, 10, 30, 30));
    faint->setBackgroundColor(gfx::Color::black());
    faint->setAlpha(0.5);
    window->addSubview(box);
    window->addSubview(faint);
    Renderer renderer(*window);
    renderer.render();
    const gfx::Surface& s = renderer.surface();
    // The window is 100 points wide and the surface has two pixels to a point.
    EXPECT_EQ(s.pixelWidth(), 200);
    EXPECT_TRUE(near(s.pixelAt({20, 20}), gfx::Color::red()));
    // The corner's arc has its centre at (20, 20) and radius 10; (11, 11) is about 12.7 away and
    // so outside the box.
    EXPECT_TRUE(near(s.pixelAt({11, 11}), gfx::Color::whiteColor())); // rounded corner
    EXPECT_TRUE(near(s.pixelAt({30, 10.5}), gfx::Color::black()));    // border on top
    // The inner view starts at 10 + 30 = 40 in the window and would reach 80, but the box ends at
    // 50: (45, 45) shows it and (55, 55) does not.
    EXPECT_TRUE(near(s.pixelAt({45, 45}), gfx::Color::green()));
    EXPECT_TRUE(near(s.pixelAt({55, 55}), gfx::Color::whiteColor())); // clipped away
    // Black at half alpha over the white window gives middle grey.
    EXPECT_TRUE(near(s.pixelAt({75, 25}), gfx::Color::white(0.5)));
}

TEST_F(RendererTest, ShowingTheStatusBarRepaintsItsStripAtTheNextFrame) {
    Renderer renderer(*window);
    renderer.render();
    EXPECT_TRUE(near(renderer.surface().pixelAt({50, 10}), gfx::Color::whiteColor()));
    Application::sharedApplication().setStatusBarStyle(StatusBarStyle::BlackOpaque);
    Application::sharedApplication().setStatusBarHidden(false);
    // No view was marked for display: the change to the bar alone must produce an area to repaint.
    EXPECT_FALSE(renderer.render().empty());
    EXPECT_TRUE(near(renderer.surface().pixelAt({95, 10}), gfx::Color::black()));
    Application::sharedApplication().setStatusBarHidden(true);
    renderer.render();
    EXPECT_TRUE(near(renderer.surface().pixelAt({95, 10}), gfx::Color::whiteColor()));
}

// The status bar's clock used to read 09:30 whatever the time.
TEST_F(RendererTest, TheStatusBarShowsTheClock) {
    // Wider than the fixture's window, so that the strip read below, x from 130 to 189, lies
    // around its middle.
    window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 40));
    Application::sharedApplication().setStatusBarStyle(StatusBarStyle::BlackOpaque);
    Application::sharedApplication().setStatusBarHidden(false);
    auto clockStrip = [&](double secondsSince1970) {
        // The time is fixed before drawing, and a new renderer each time leaves no pixels from the
        // earlier picture.
        foundation::WallClock::setFixed(secondsSince1970);
        Renderer renderer(*window);
        renderer.renderAll();
        std::vector<gfx::Color> strip;
        for (int x = 130; x < 190; ++x)
            for (int y = 2; y < 18; ++y)
                strip.push_back(renderer.surface().pixelAt({double(x), double(y)}));
        return strip;
    };
    // The second time is 5 hours and 17 minutes later: 09:30 becomes 14:47, so some pixels have to
    // differ.
    const auto morning = clockStrip(1796866200); // 09:30 and 14:47 GMT+8 on one day
    const auto afternoon = clockStrip(1796866200 + 5 * 3600 + 17 * 60);
    // The wall clock is shared, so the real one is put back before the pictures are compared.
    foundation::WallClock::useSystem();
    bool differs = false;
    for (std::size_t i = 0; i < morning.size(); ++i)
        differs = differs || !near(morning[i], afternoon[i]);
    EXPECT_TRUE(differs);
}

// The clock stopped at the minute of the last repaint that happened to
// cover the bar: 14:56 was still shown at 15:02 on a screen that sat still.
TEST_F(RendererTest, TheClockTurnsWithTheMinuteWhenNothingElseRepaints) {
    window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 100));
    window->setBackgroundColor(gfx::Color::whiteColor());
    auto still = View::create<Painter>(gfx::Rect(0, 0, 320, 100)); // the page under the bar
    window->addSubview(still);
    Application::sharedApplication().setStatusBarStyle(StatusBarStyle::BlackOpaque);
    Application::sharedApplication().setStatusBarHidden(false);
    auto& loop = foundation::RunLoop::main();
    // From here the wall clock follows the run loop, so advancing the loop also moves the time
    // shown.
    foundation::WallClock::useRunLoop(1796866200 + 30); // 30 s into a minute
    const auto pixelsOf = [](const gfx::Surface& s) {
        std::vector<gfx::Color> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 320; ++x)
                out.push_back(s.pixelAt({x + 0.25, y + 0.25}));
        return out;
    };
    const auto sameAs = [&](const std::vector<gfx::Color>& a, const std::vector<gfx::Color>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!near(a[i], b[i])) return false;
        return true;
    };
    Renderer renderer(*window);
    renderer.render();
    const auto before = pixelsOf(renderer.surface());
    // 30 + 29 = 59 seconds, still inside the minute.
    loop.advance(29); // the same minute: nothing to paint
    EXPECT_TRUE(renderer.render().empty());
    for (int minute = 1; minute <= 2; ++minute) {
        // The first step goes from 59 to 61 seconds, one second into the next minute; the second
        // adds a whole minute.
        loop.advance(minute == 1 ? 2 : 60);
        const auto areas = renderer.render();
        ASSERT_EQ(areas.size(), 1u) << "minute " << minute;
        EXPECT_EQ(areas[0], gfx::Rect(0, 0, 320, 20)) << "only the bar's strip";
        // What an entire repaint at this time shows.
        Renderer fresh(*window);
        // The reference picture comes from a separate renderer, so it cannot hide pixels that the
        // partial repaint missed.
        fresh.renderAll();
        EXPECT_TRUE(sameAs(pixelsOf(renderer.surface()), pixelsOf(fresh.surface()))) << "minute " << minute;
        EXPECT_TRUE(renderer.render().empty());
    }
    // Shows that the picture did change; otherwise the comparisons above could hold with a clock
    // standing still.
    EXPECT_FALSE(sameAs(before, pixelsOf(renderer.surface())));
}

TEST_F(RendererTest, RepaintsOnlyWhatChanged) {
    auto a = View::create<Painter>(gfx::Rect(0, 0, 40, 40));
    auto b = View::create<Painter>(gfx::Rect(50, 50, 40, 40));
    window->addSubview(a);
    window->addSubview(b);
    Renderer renderer(*window);
    renderer.render();
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 1);
    EXPECT_TRUE(renderer.render().empty()); // nothing changed
    // The rectangle is in the view's coordinates. With the view at (50, 50), the area reported in
    // the window is (50, 50, 5, 5), while drawRect still gets (0, 0, 5, 5).
    b->setNeedsDisplayInRect({0, 0, 5, 5});
    const auto areas = renderer.render();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], gfx::Rect(50, 50, 5, 5));
    // The other view lies outside the dirty area and must not be drawn again.
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 2);
    EXPECT_EQ(b->lastDirty, gfx::Rect(0, 0, 5, 5));
    EXPECT_TRUE(near(renderer.surface().pixelAt({52, 52}), gfx::Color::blue()));
}

TEST_F(RendererTest, HiddenViewsAreNotPaintedAndHidingRepaintsTheirArea) {
    auto v = View::create<Painter>(gfx::Rect(0, 0, 40, 40));
    window->addSubview(v);
    Renderer renderer(*window);
    renderer.render();
    v->setHidden(true);
    // Repaints the area the view has left without calling its drawRect, so the blue at (5, 5)
    // gives way to the window's white.
    renderer.render();
    EXPECT_EQ(v->paints, 1);
    EXPECT_TRUE(near(renderer.surface().pixelAt({5, 5}), gfx::Color::whiteColor()));
}

} // namespace
} // namespace ui

namespace ui {
namespace {

// A view that keeps its drawing is drawn again only when it asks; an
// overlay repainting above it is painted over the kept picture.
TEST_F(RendererTest, AKeptDrawingIsReusedUntilTheViewAsksForDisplay) {
    auto chart = View::create<Painter>(gfx::Rect(0, 0, 60, 60));
    chart->setKeepsDrawing(true);
    // A child of the chart, drawn above it; each of its repaints touches an area the chart also
    // covers.
    auto overlay = View::create<Painter>(gfx::Rect(20, 20, 20, 20));
    chart->addSubview(overlay);
    window->addSubview(chart);
    Renderer renderer(*window);
    renderer.render();
    EXPECT_EQ(chart->paints, 1);
    EXPECT_EQ(chart->lastDirty, gfx::Rect(0, 0, 60, 60)); // always its whole bounds
    for (int i = 0; i < 3; ++i) {
        overlay->setNeedsDisplay();
        renderer.render();
    }
    EXPECT_EQ(chart->paints, 1);
    // One drawing at the first render and three from the loop.
    EXPECT_EQ(overlay->paints, 4);
    EXPECT_TRUE(near(renderer.surface().pixelAt({5, 5}), gfx::Color::blue())); // from the kept picture
    chart->setNeedsDisplay();
    renderer.render();
    EXPECT_EQ(chart->paints, 2);
    // A new size makes the kept picture unfit, so the chart is drawn again without asking for
    // display itself.
    chart->setFrame({0, 0, 50, 50});
    renderer.render();
    EXPECT_EQ(chart->paints, 3);
    // Without a kept picture, a repaint of the overlay needs the chart beneath it drawn again,
    // which makes the fourth drawing.
    chart->setKeepsDrawing(false);
    overlay->setNeedsDisplay();
    renderer.render();
    EXPECT_EQ(chart->paints, 4);
}

} // namespace
} // namespace ui
