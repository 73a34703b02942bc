#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/View.h"

namespace ui {
namespace {

class AnimationTest : public ::testing::Test {
protected:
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
    Animation::setAnimationDelegate(this, [&](const std::string& name, bool finished, void* ctx) {
        EXPECT_TRUE(finished);
        EXPECT_EQ(ctx, &context);
        stops.push_back(name);
    });
    v.setFrame({100, 0, 10, 10});
    Animation::commitAnimations();
    EXPECT_EQ(v.frame().x(), 100);
    ASSERT_NE(Animation::findAnimation("slide"), nullptr);
    EXPECT_DOUBLE_EQ(Animation::findAnimation("slide")->duration, 0.3);
    loop.advance(0.29);
    EXPECT_TRUE(stops.empty());
    loop.advance(0.02);
    EXPECT_EQ(stops, std::vector<std::string>{"slide"});
}

TEST_F(AnimationTest, BlockCompletionWaitsForDelayPlusDurationAndCanBeCancelled) {
    std::vector<int> order;
    Animation::animateWithDuration(
        0.5, 0.25, AnimationOptions::CurveEaseOut, [&] { order.push_back(0); },
        [&](bool finished) { order.push_back(finished ? 2 : -2); });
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
    EXPECT_EQ(Animation::pendingCount(), 0u);
}

TEST_F(AnimationTest, OwnerGoingAwayCancelsItsStopCallbacks) {
    bool called = false;
    {
        struct Owner {};
        Owner owner;
        Animation::beginAnimations("fade");
        Animation::setAnimationDelegate(&owner, [&](const std::string&, bool, void*) { called = true; });
        Animation::commitAnimations();
        Animation::cancelAnimationsForOwner(&owner);
    }
    loop.advance(1);
    EXPECT_FALSE(called);
}

TEST_F(AnimationTest, TransitionFromViewSwapsViewsInPlace) {
    auto parent = View::create();
    auto a = View::create(), b = View::create(), from = View::create();
    parent->addSubview(a);
    parent->addSubview(from);
    parent->addSubview(b);
    auto to = View::create();
    bool done = false;
    Animation::transitionFromView(from.get(), to, 0.4, AnimationOptions::TransitionFlipFromLeft,
                                  [&](bool) { done = true; });
    ASSERT_EQ(parent->subviews().size(), 3u);
    EXPECT_EQ(parent->subviews()[1], to);
    EXPECT_EQ(from->superview(), nullptr);
    EXPECT_EQ(Animation::lastAnimation()->transition, AnimationTransition::FlipFromLeft);
    loop.advance(0.4);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, DisabledAnimationsCompleteOnTheNextTurn) {
    Animation::setAnimationsEnabled(false);
    bool done = false;
    Animation::animateWithDuration(
        5, [] {}, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    loop.poll();
    EXPECT_TRUE(done);
}

} // namespace
} // namespace ui
