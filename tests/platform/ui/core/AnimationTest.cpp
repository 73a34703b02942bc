/*
 * Checks animations on the main run loop's virtual clock, from the timing of their callbacks to
 * the pixels of pages in motion. The model of a view takes its final values at once; what is
 * drawn, the presentation, follows as the clock is advanced, and completions fire when it reaches
 * their end. Animation keeps its state in static functions, so both fixtures reset it before and
 * after a test. The second fixture also turns on drawn motion and supplies a window for navigation
 * and modal transitions.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "gfx/Surface.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/TestDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    // Reset on both sides: a failed test before this one may have left animations pending, and
    // this one must leave none behind.
    void SetUp() override { Animation::resetForTesting(); }
    void TearDown() override { Animation::resetForTesting(); }
    foundation::RunLoop& loop = foundation::RunLoop::main();
};

TEST_F(AnimationTest, BeginCommitAppliesAtOnceAndReportsStopAfterTheDuration) {
    View v({0, 0, 10, 10});
    int context = 7;
    std::vector<std::string> stops;
    Animation::beginAnimations("slide", &context);
    Animation::setAnimationDuration(0.3);
    // The first argument is the owner under which the callback is filed; the context pointer must
    // come back unchanged.
    Animation::setAnimationDelegate(this, [&](const std::string& name, bool finished, void* ctx) {
        EXPECT_TRUE(finished);
        EXPECT_EQ(ctx, &context);
        stops.push_back(name);
    });
    v.setFrame({100, 0, 10, 10});
    Animation::commitAnimations();
    // The frame is already final although the clock has not moved.
    EXPECT_EQ(v.frame().x(), 100);
    ASSERT_NE(Animation::findAnimation("slide"), nullptr);
    EXPECT_DOUBLE_EQ(Animation::findAnimation("slide")->duration, 0.3);
    // 0.29 is just short of the 0.3 duration; the next 0.02 brings the clock to 0.31 and past it.
    loop.advance(0.29);
    EXPECT_TRUE(stops.empty());
    loop.advance(0.02);
    EXPECT_EQ(stops, std::vector<std::string>{"slide"});
}

TEST_F(AnimationTest, BlockCompletionWaitsForDelayPlusDurationAndCanBeCancelled) {
    std::vector<int> order;
    // Duration 0.5 after a delay of 0.25 ends at 0.75: not yet at 0.7, but done at 0.8. The block
    // itself runs at once in spite of the delay, which is why 0 is recorded before the clock
    // moves.
    Animation::animateWithDuration(
        0.5, 0.25, AnimationOptions::CurveEaseOut, [&] { order.push_back(0); },
        [&](bool finished) { order.push_back(finished ? 2 : -2); });
    // Its 99 must not appear in the order, as it is cancelled before the clock moves.
    const auto cancelled = Animation::animateWithDuration(
        0.1, [] {}, [&](bool) { order.push_back(99); });
    Animation::animateWithDuration(
        0.1, [] {}, [&](bool) { order.push_back(1); });
    EXPECT_EQ(order, std::vector<int>{0});
    Animation::cancel(cancelled);
    loop.advance(0.7);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    loop.advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Neither finished nor cancelled animations may stay in the pending list.
    EXPECT_EQ(Animation::pendingCount(), 0u);
}

TEST_F(AnimationTest, OwnerGoingAwayCancelsItsStopCallbacks) {
    bool called = false;
    {
        struct Owner {};
        // Just the address of this object matters, as the key by which its callbacks are found.
        Owner owner;
        Animation::beginAnimations("fade");
        Animation::setAnimationDelegate(&owner, [&](const std::string&, bool, void*) { called = true; });
        Animation::commitAnimations();
        // Has to come before the owner's scope ends, since the animation holds no more than its
        // address.
        Animation::cancelAnimationsForOwner(&owner);
    }
    loop.advance(1);
    EXPECT_FALSE(called);
}

TEST_F(AnimationTest, TransitionFromViewSwapsViewsInPlace) {
    auto parent = View::create();
    auto a = View::create(), b = View::create(), from = View::create();
    parent->addSubview(a);
    // The outgoing view sits between two siblings, so finding the new one at index 1 proves it
    // took that place and was not appended.
    parent->addSubview(from);
    parent->addSubview(b);
    auto to = View::create();
    bool done = false;
    Animation::transitionFromView(from.get(), to, 0.4, AnimationOptions::TransitionFlipFromLeft,
                                  [&](bool) { done = true; });
    ASSERT_EQ(parent->subviews().size(), 3u);
    EXPECT_EQ(parent->subviews()[1], to);
    EXPECT_EQ(from->superview(), nullptr);
    // The option flag given by the caller is turned into the matching transition kind.
    EXPECT_EQ(Animation::lastAnimation()->transition, AnimationTransition::FlipFromLeft);
    // Advancing by exactly the duration is enough: a completion due at the current time is run.
    loop.advance(0.4);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, DisabledAnimationsCompleteOnTheNextTurn) {
    Animation::setAnimationsEnabled(false);
    bool done = false;
    Animation::animateWithDuration(
        5, [] {}, [&](bool) { done = true; });
    // Even with animations off the completion is not called from inside the call. One poll
    // delivers it, without waiting for the 5 seconds.
    EXPECT_FALSE(done);
    loop.poll();
    EXPECT_TRUE(done);
}

} // namespace
} // namespace ui

// ---- Drawn motion: views drawn on their way on the virtual clock

namespace ui {
namespace {

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Animation::resetForTesting();
        Application::sharedApplication().resetForTesting();
        // Set after the reset, so that the reset cannot undo it.
        Animation::setDrawsMotion(true);
        window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes first, then one turn of the loop runs what its end may have queued, and
        // the animation state is cleared last.
        window.reset();
        loop.poll();
        Animation::resetForTesting();
    }
    foundation::RunLoop& loop = foundation::RunLoop::main();
    std::unique_ptr<Window> window;
};

// Builds a page of one colour. With a button pointer given, it also adds a button over the upper
// 300 points and hands it back, so a tap at y 150 lands on it.
std::shared_ptr<ViewController> colouredPage(gfx::Color colour, std::shared_ptr<Button>* button = nullptr) {
    auto page = std::make_shared<ViewController>();
    page->view()->setBackgroundColor(colour);
    if (button) {
        *button = View::create<Button>(gfx::Rect(0, 0, 320, 300));
        page->view()->addSubview(*button);
    }
    return page;
}

TEST_F(MotionTest, CurvesRunFromStartToEndAtTheirPace) {
    // The curve maps elapsed time to progress, both as fractions from 0 to 1, and each must meet
    // the two ends.
    for (auto curve : {AnimationCurve::Linear, AnimationCurve::EaseIn, AnimationCurve::EaseOut, AnimationCurve::EaseInOut}) {
        EXPECT_DOUBLE_EQ(Animation::curveValue(curve, 0), 0);
        EXPECT_NEAR(Animation::curveValue(curve, 1), 1, 1e-9);
    }
    EXPECT_NEAR(Animation::curveValue(AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
    EXPECT_LT(Animation::curveValue(AnimationCurve::EaseIn, 0.3), 0.3);
    EXPECT_GT(Animation::curveValue(AnimationCurve::EaseOut, 0.3), 0.3);
    // Ease-in-out lags behind linear in its first half and meets it at 0.5.
    EXPECT_LT(Animation::curveValue(AnimationCurve::EaseInOut, 0.2), 0.2);
}

TEST_F(MotionTest, AViewIsAtItsEndAtOnceAndDrawnOnItsWayUntilItArrives) {
    auto v = View::create(gfx::Rect(0, 0, 100, 100));
    window->addSubview(v);
    int completions = 0;
    Animation::animateWithDuration(
        0.4, 0, AnimationOptions::CurveLinear,
        [&] {
            v->setFrame({200, 0, 100, 100});
            v->setAlpha(0.5);
        },
        [&](bool finished) {
            EXPECT_TRUE(finished);
            ++completions;
        });
    EXPECT_EQ(v->frame().x(), 200); // the model is at its end
    // The centre is still that of the old frame, 0 + 100 / 2, as no time has passed.
    EXPECT_EQ(Animation::presentation(*v).center.x, 50);
    loop.advance(0.1);
    // After 0.1 of 0.4 a quarter of the way is done: the centre goes from 50 towards 250, so 50 +
    // 0.25 * 200 = 100, and alpha is 1 - 0.25 * 0.5 = 0.875.
    EXPECT_NEAR(Animation::presentation(*v).center.x, 100, 1e-6);
    EXPECT_NEAR(Animation::presentedAlpha(*v), 0.875, 1e-6);
    EXPECT_TRUE(Animation::isMoving(*v));
    EXPECT_EQ(completions, 0);
    // A new animation of the same view starts from where it is drawn.
    Animation::animateWithDuration(0.2, 0, AnimationOptions::CurveLinear, [&] { v->setFrame({0, 0, 100, 100}); });
    EXPECT_NEAR(Animation::presentation(*v).center.x, 100, 1e-6);
    loop.advance(0.1);
    // Half of the new 0.2 is over, so the centre is midway between 100, where it was drawn, and
    // its new end at 50.
    EXPECT_NEAR(Animation::presentation(*v).center.x, 75, 1e-6);
    // The clock now stands at 0.4, the end of the first animation as well. It still completes
    // once, as finished, though its movement was taken over.
    loop.advance(0.2);
    EXPECT_FALSE(Animation::isMoving(*v));
    EXPECT_EQ(Animation::presentation(*v).center.x, 50);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Animation::movingCount(), 0u);
}

TEST_F(MotionTest, WithMotionOffViewsAreDrawnAtTheirEnd) {
    Animation::setDrawsMotion(false);
    auto v = View::create(gfx::Rect(0, 0, 100, 100));
    window->addSubview(v);
    Animation::animateWithDuration(0.4, [&] { v->setFrame({200, 0, 100, 100}); });
    EXPECT_FALSE(Animation::isMoving(*v));
    // With no motion drawn, the centre is at the end at once: 200 + 50.
    EXPECT_EQ(Animation::presentation(*v).center.x, 250);
}

TEST_F(MotionTest, APushSlidesOnTheClockAndCallsBackOnce) {
    std::shared_ptr<Button> button;
    auto nav = std::make_shared<NavigationController>(colouredPage(gfx::Color::red()));
    window->setRootViewController(nav);
    Renderer renderer(*window);
    renderer.render();
    int presses = 0;
    auto next = colouredPage(gfx::Color::blue(), &button);
    // The fixture serves as the key for the target, and removeTarget takes it away under the same
    // key.
    button->addTarget(this, [&](Control*) { ++presses; }, ControlEvents::TouchUpInside);
    nav->pushViewController(next, true);
    View* coming = next->view();
    EXPECT_EQ(coming->frame().x(), 0); // in place at once for code and tests
    // A nonzero id means that a transition is running; it goes back to 0 when the transition ends.
    EXPECT_NE(nav->transitionAnimation(), 0u);
    TestDriver driver(window.get());
    EXPECT_NE(driver.findByClass("SnapshotView"), nullptr);

    // Half-way at half the duration (the curve is symmetric): the old page's
    // picture on the left, the new page on the right.
    loop.advance(NavigationController::kTransitionDuration / 2);
    // The new page starts one window width to the right, with its centre at 480, and ends at 160;
    // half-way is 320.
    EXPECT_NEAR(Animation::presentation(*coming).center.x, 160 + 160, 1);
    renderer.render();
    EXPECT_EQ(renderer.surface().pixelAt({80, 240}), gfx::Color::red());
    EXPECT_EQ(renderer.surface().pixelAt({240, 240}), gfx::Color::blue());
    // A page on its way takes no touches.
    driver.tapAt(gfx::Point{240, 150});
    EXPECT_EQ(presses, 0);

    // The extra 0.02 carries the clock safely past the end, clear of rounding in the two halves.
    loop.advance(NavigationController::kTransitionDuration / 2 + 0.02);
    EXPECT_EQ(nav->transitionAnimation(), 0u);
    EXPECT_EQ(driver.findByClass("SnapshotView"), nullptr);
    renderer.render();
    EXPECT_EQ(renderer.surface().pixelAt({80, 240}), gfx::Color::blue());
    driver.tapAt(gfx::Point{240, 150});
    EXPECT_EQ(presses, 1);
    button->removeTarget(this);
}

TEST_F(MotionTest, ASecondPushDuringTheFirstEndsTheFirstCleanly) {
    auto nav = std::make_shared<NavigationController>(colouredPage(gfx::Color::red()));
    window->setRootViewController(nav);
    auto second = colouredPage(gfx::Color::green());
    auto third = colouredPage(gfx::Color::blue());
    nav->pushViewController(second, true);
    loop.advance(0.1);
    nav->pushViewController(third, true);
    TestDriver driver(window.get());
    // One picture, not two: the second push has removed the one left by the first.
    EXPECT_EQ(driver.findAllByClass("SnapshotView").size(), 1u);
    EXPECT_FALSE(Animation::isMoving(*second->view())) << "the first push is over";
    EXPECT_TRUE(Animation::isMoving(*third->view()));
    loop.advance(NavigationController::kTransitionDuration + 0.02);
    EXPECT_TRUE(driver.findAllByClass("SnapshotView").empty());
    EXPECT_EQ(Animation::movingCount(), 0u);
    EXPECT_EQ(nav->topViewController(), third.get());

    // A pop slides the other way: the page beneath comes in from the left.
    nav->popViewControllerAnimated(true);
    // The page beneath ends with its centre at 160, so a smaller value half-way means it is coming
    // from the left.
    loop.advance(NavigationController::kTransitionDuration / 2);
    EXPECT_LT(Animation::presentation(*second->view()).center.x, 160);
}

TEST_F(MotionTest, AModalRisesFromTheBottom) {
    auto root = colouredPage(gfx::Color::red());
    window->setRootViewController(root);
    auto sheet = colouredPage(gfx::Color::blue());
    root->presentViewController(sheet, true);
    // At the start the sheet is drawn nearly a window's height, 480, below its final place.
    EXPECT_GT(Animation::presentation(*sheet->view()).center.y, sheet->view()->center().y + 400);
    loop.advance(ViewController::kPresentationDuration + 0.02);
    EXPECT_EQ(Animation::presentation(*sheet->view()).center, sheet->view()->center());
    root->dismissViewControllerAnimated(true);
    // Dismissal takes the sheet's own view away, so what is still moving is a snapshot, which must
    // be gone after the duration.
    TestDriver driver(window.get());
    EXPECT_NE(driver.findByClass("SnapshotView"), nullptr) << "a picture sinks in its place";
    loop.advance(ViewController::kPresentationDuration + 0.02);
    EXPECT_EQ(driver.findByClass("SnapshotView"), nullptr);
}

} // namespace
} // namespace ui
