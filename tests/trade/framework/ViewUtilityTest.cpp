/*
 * Checks that ViewUtility::addView puts a view into a controller's view at once and then slides
 * the controller's whole view in from the side named. Only the drawn position moves, while a
 * snapshot of the old picture stays up until the slide is over. The test advances the run loop by
 * hand, which makes half time and the end exact points to measure.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "trade/framework/ViewUtility.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

class ViewUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Animation::resetForTesting();
        ui::Application::sharedApplication().resetForTesting();
        // With motion on, the drawn position passes through the points in between, so there is a
        // half-way position to measure.
        ui::Animation::setDrawsMotion(true);
        window = std::make_unique<ui::Window>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
    }
    void TearDown() override {
        window.reset();
        // Work still queued when the window goes is run now, before the animation state is reset,
        // and so does not land in the next test.
        loop.poll();
        ui::Animation::resetForTesting();
    }
    foundation::RunLoop& loop = foundation::RunLoop::main();
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
};

// Each side slides its way at an even pace: half-way at half the time, in
// place with the old picture gone at the end.
TEST_F(ViewUtilityTest, PushesComeFromTheSideNamed) {
    struct Case {
        ViewUtility::SubType side;
        double dx, dy; // where the sliding view starts, in its own sizes
    };
    const Case cases[] = {
        {ViewUtility::SubType::FromRight, 1, 0},
        {ViewUtility::SubType::FromLeft, -1, 0},
        {ViewUtility::SubType::FromTop, 0, -1},
        {ViewUtility::SubType::FromBottom, 0, 1},
    };
    ui::TestDriver driver(window.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.side));
        auto shown = ui::View::create(gfx::Rect(0, 0, 100, 100));
        ui::View& moving = *host->view();
        const gfx::Point rest = moving.center();
        const gfx::Size size = moving.bounds().size;
        ViewUtility::addView(*host, shown, c.side);
        EXPECT_EQ(shown->superview(), &moving); // in place at once for code
        EXPECT_NE(driver.findByClass("SnapshotView"), nullptr);

        loop.advance(ViewUtility::kDuration / 2);
        const gfx::Point half = ui::Animation::presentation(moving).center;
        // The view starts one full size away and moves evenly, so at half time half of that is
        // left: a view 320 wide coming from the right is drawn 160 to the right of its place.
        EXPECT_NEAR(half.x, rest.x + c.dx * size.width / 2, 1);
        EXPECT_NEAR(half.y, rest.y + c.dy * size.height / 2, 1);

        // The extra 0.02 seconds carry the clock safely past the end, so that rounding in the two
        // halves cannot leave the slide just short of it.
        loop.advance(ViewUtility::kDuration / 2 + 0.02);
        EXPECT_EQ(ui::Animation::presentation(moving).center, rest);
        EXPECT_EQ(ui::Animation::movingCount(), 0u);
        EXPECT_EQ(driver.findByClass("SnapshotView"), nullptr);
        // All four sides use the same host view, so each case clears away its own view.
        shown->removeFromSuperview();
    }
}

} // namespace
