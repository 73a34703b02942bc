/*
 * Plays finger movements into scroll views and checks the offset, the order of delegate calls and
 * which view ends up owning the touch. Time comes from the main run loop, which a test advances by
 * hand, so decelerations, scroll animations and the delay before a press happen exactly when asked
 * for. The fixtures go from a single scroll view to one nested in another and then to a strip of
 * buttons, where scrolling and pressing compete for the same finger. Delegates, data sources and
 * targets are unhooked before the objects behind them go away.
 */
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/Button.h"
#include "ui/TableView.h"

using namespace ui;

namespace {

struct Log : ScrollViewDelegate {
    std::vector<std::string> calls;
    // Scroll callbacks are counted apart from calls, since their number depends on how many steps
    // a drag is cut into, while the other calls come in a fixed order.
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "end+decel" : "end");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("stopped"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("animated"); }
};

struct ScrollFixture : ::testing::Test {
    uitest::TestWindow window;
    Log log;
    std::shared_ptr<ScrollView> scroll = View::create<ScrollView>(gfx::Rect{0, 0, 320, 400});
    void SetUp() override {
        scroll->setContentSize({320, 1000});
        scroll->setDelegate(&log);
        window->addSubview(scroll);
    }
    void TearDown() override {
        // One test destroys the view itself, so scroll may be null by now.
        if (scroll) scroll->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(ScrollFixture, ASlowDragFollowsTheFingerAndEndsWithoutDeceleration) {
    uitest::Finger f(*window.window, {100, 300});
    // Steps of 4 points are slow enough that lifting starts no deceleration. The finger travels
    // from 300 to 200 and the offset is the full 100, so the distance moved before the drag was
    // recognised is not lost.
    for (int y = 296; y >= 200; y -= 4)
        f.moveTo({100, double(y)});
    f.lift();
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_GT(log.scrolls, 10);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollFixture, AFlickDeceleratesOnTheVirtualClockAndStaysInTheContent) {
    // The finger itself covers 300 points and the flick carries the offset on. The furthest offset
    // is 1000 - 400 = 600, and it is reached before the clock moves; the time that follows decides
    // when the end is reported.
    uitest::drag(*window.window, {100, 350}, {100, 50}, 3); // 100-point steps
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "end+decel"}));
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(scroll->contentOffset().y, 600); // clamped to the end
    foundation::RunLoop::main().advance(ScrollView::kDecelerationDuration);
    EXPECT_EQ(log.calls.back(), "stopped");
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollFixture, PagingSettlesOnAPage) {
    scroll->setPagingEnabled(true);
    uitest::Finger f(*window.window, {100, 300});
    // The finger travels 240 points, 0.6 of the 400-point page, so the view settles forward on the
    // page at 400 and not back at 0.
    for (int y = 296; y >= 60; y -= 4)
        f.moveTo({100, double(y)});
    f.lift();
    EXPECT_EQ(scroll->contentOffset().y, 400);
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(log.calls.back(), "stopped");
}

TEST_F(ScrollFixture, DisabledScrollingAndTinyMovesDoNotDrag) {
    // Four points are too few to count as a drag, even with scrolling enabled.
    uitest::drag(*window.window, {100, 300}, {100, 304});
    scroll->setScrollEnabled(false);
    uitest::drag(*window.window, {100, 300}, {100, 100});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollFixture, AnimatedScrollsReportTheirEndAfterTheDuration) {
    // The rect ends at 750, so the smallest offset that shows it is 750 - 400 = 350. The offset
    // takes that value at once, and just the "animated" call waits for the clock.
    scroll->scrollRectToVisible({0, 700, 10, 50}, true);
    EXPECT_EQ(scroll->contentOffset().y, 350);
    EXPECT_TRUE(log.calls.empty());
    foundation::RunLoop::main().advance(ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"animated"}));
    scroll->scrollRectToVisible({0, 5000, 10, 50}, false); // beyond the content: clamped
    EXPECT_EQ(scroll->contentOffset().y, 600);
    // With 20 points of inset above the content, its top lies at offset -20 and no longer at 0.
    scroll->setContentInset({20, 0, 0, 0});
    scroll->scrollToTop();
    EXPECT_EQ(scroll->contentOffset().y, -20);
}

TEST_F(ScrollFixture, ADelegateGoneBeforeTheTimerIsNotCalled) {
    // The flick leaves an end of deceleration waiting on the run loop.
    uitest::drag(*window.window, {100, 350}, {100, 50}, 3);
    scroll->setDelegate(nullptr);
    // Both references have to go, the window's and the fixture's, for the view to be destroyed
    // while its timer is still due.
    scroll->removeFromSuperview();
    scroll.reset(); // the view goes with its pending timer
    foundation::RunLoop::main().advance(1);
    // Time has passed the end of the deceleration, yet no "stopped" was added.
    EXPECT_EQ(log.calls.back(), "end+decel");
}

namespace {

// A value table inside a sideways container under a title button, as a
// quote list lays out its columns.
struct NestedFixture : ::testing::Test {
    uitest::TestWindow window;
    Log outerLog, innerLog;
    // The sizes give each view one direction: outer shows 200 of 600 points across and all of its
    // 400 down, while inner shows its full 600 across and 370 of 2000 down.
    std::shared_ptr<ScrollView> outer = View::create<ScrollView>(gfx::Rect{0, 0, 200, 400});
    std::shared_ptr<ScrollView> inner = View::create<ScrollView>(gfx::Rect{0, 30, 600, 370});
    std::shared_ptr<Button> title = View::create<Button>(gfx::Rect{0, 0, 100, 30});
    int taps = 0;
    void SetUp() override {
        outer->setContentSize({600, 400});
        outer->setBounces(false);
        inner->setContentSize({600, 2000});
        outer->setDelegate(&outerLog);
        inner->setDelegate(&innerLog);
        outer->addSubview(inner);
        outer->addSubview(title);
        window->addSubview(outer);
        title->addTarget(this, [this](Control*) { ++taps; }, ControlEvents::TouchUpInside);
    }
    void TearDown() override {
        // The target was registered under this fixture's address, so it has to be removed before
        // the fixture is gone.
        title->removeTarget(this);
        outer->setDelegate(nullptr);
        inner->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(NestedFixture, TheDirectionOfTheDragChoosesTheScrollView) {
    // The finger goes 100 points left and 5 down. The larger part decides, and the 5 points are
    // dropped, not passed on to the inner view.
    uitest::drag(*window.window, {150, 300}, {50, 305}, 25); // sideways: the container
    EXPECT_EQ(outer->contentOffset(), gfx::Point(100, 0));
    EXPECT_EQ(inner->contentOffset(), gfx::Point(0, 0));
    uitest::drag(*window.window, {150, 300}, {145, 200}, 25); // up: the rows
    EXPECT_EQ(outer->contentOffset(), gfx::Point(100, 0));
    EXPECT_EQ(inner->contentOffset(), gfx::Point(0, 100));
    // One begin and one end for each delegate: the view that lost a drag heard nothing of it.
    EXPECT_EQ(outerLog.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(innerLog.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(NestedFixture, ADragThatStartsOnAButtonScrollsAndIsNeverATap) {
    // The finger starts and ends inside the button's original frame, so the scroll is what has to
    // keep the lift from counting as a tap.
    uitest::drag(*window.window, {60, 15}, {10, 15});
    EXPECT_EQ(outer->contentOffset().x, 50);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(title->isHighlighted());
    // A finger that wanders less than the drag distance still taps.
    uitest::Finger f(*window.window, {30, 15});
    // The strip is already scrolled by 50, so window x 30 is x 80 in the content, still on the
    // 100-point title. The finger moves 4 across and 3 down, 5 points in a straight line.
    f.moveTo({34, 18});
    f.lift();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(outer->contentOffset().x, 50);
}

TEST_F(ScrollFixture, AFingerThatHoldsThePullKeepsItThroughAReload) {
    // A table reloading under a held pull (a refresh timer) must not take the
    // content from under the finger.
    auto table = View::create<TableView>(gfx::Rect{0, 0, 320, 400});
    // Three rows are shorter than the 400-point table, so its resting offset is 0 and whatever
    // lies below that is a pull.
    struct Few : TableViewDataSource {
        int numberOfRowsInSection(TableView&, int) override { return 3; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
            return View::create<TableViewCell>(TableViewCellStyle::Default, "r");
        }
    } few;
    table->setDataSource(&few);
    window->addSubview(table);
    table->layoutIfNeeded();
    uitest::Finger f(*window.window, {100, 100});
    // The finger moves down 80 points and the content follows it point for point, to -80.
    for (int y = 104; y <= 180; y += 4)
        f.moveTo({100, double(y)});
    EXPECT_EQ(table->contentOffset().y, -80);
    // A reload normally brings the offset back into the content's range, which would be 0 here; a
    // held finger has to suspend that until it lifts.
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, -80);
    f.lift();
    EXPECT_EQ(table->contentOffset().y, 0);
    // The source is a local of this test and must be let go before it leaves scope.
    table->setDataSource(nullptr);
}

namespace {

// A sideways strip of titles that act on touch-down, as the trade bar's.
struct StripFixture : ::testing::Test {
    uitest::TestWindow window;
    std::shared_ptr<ScrollView> strip = View::create<ScrollView>(gfx::Rect{0, 100, 320, 40});
    // In the window the title covers x 80 to 160 and y 100 to 140, so the touches at (120, 120)
    // land on its centre.
    std::shared_ptr<Button> title = View::create<Button>(gfx::Rect{80, 0, 80, 40});
    std::vector<std::string> events;
    void SetUp() override {
        strip->setContentSize({960, 40});
        strip->addSubview(title);
        window->addSubview(strip);
        // Press, release and cancel go into one list, so the tests can check their order as well
        // as their presence.
        title->addTarget(this, [this](Control*) { events.push_back("down"); }, ControlEvents::TouchDown);
        title->addTarget(this, [this](Control*) { events.push_back("up"); }, ControlEvents::TouchUpInside);
        title->addTarget(this, [this](Control*) { events.push_back("cancel"); }, ControlEvents::TouchCancel);
    }
    void TearDown() override { title->removeTarget(this); }
    void advance(double s) { foundation::RunLoop::main().advance(s); }
};

} // namespace

TEST_F(StripFixture, ASwipeFromATitleScrollsAndPressesNothing) {
    uitest::Finger f(*window.window, {120, 120});
    // Half the delay has passed, so the title has not been given the touch when the swipe begins.
    advance(ScrollView::kContentTouchDelay / 2);
    for (double x = 114; x >= 40; x -= 6)
        f.moveTo({x, 121});
    f.lift();
    EXPECT_GT(strip->contentOffset().x, 60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(title->isHighlighted());
    // This runs past the rest of the delay: the press that was held back must have been dropped
    // and not merely postponed.
    advance(1); // no late press either
    EXPECT_TRUE(events.empty());
}

TEST_F(StripFixture, ATapPressesAtOnceWhenTheFingerLifts) {
    uitest::Finger f(*window.window, {120, 120});
    EXPECT_TRUE(events.empty()); // held while it may still become a swipe
    f.moveTo({123, 122});        // a wobble is not a swipe
    // Lifting early delivers the held press and its release together, with no need to wait for the
    // delay.
    f.lift();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(strip->contentOffset().x, 0);
    // The delay runs out after the tap is over and must not press the title a second time.
    advance(1);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(StripFixture, AFingerHeldStillReachesTheTitleAndAScrollThenCancelsIt) {
    uitest::Finger f(*window.window, {120, 120});
    // The whole delay passes with the finger still, which hands the touch to the title.
    advance(ScrollView::kContentTouchDelay);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(title->isHighlighted());
    // The strip now takes the touch back, so the title gets a cancel in place of an "up" and no
    // tap results.
    for (double x = 114; x >= 60; x -= 6)
        f.moveTo({x, 120});
    f.lift();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_GT(strip->contentOffset().x, 40);
}

TEST_F(StripFixture, ContentTouchesOptions) {
    // Without the delay the title hears the touch at once.
    strip->setDelaysContentTouches(false);
    uitest::Finger first(*window.window, {120, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    first.lift();
    events.clear();
    // A scroll view that may not cancel content touches leaves a touch the
    // title already has with it: the finger does not scroll.
    strip->setDelaysContentTouches(true);
    strip->setCanCancelContentTouches(false);
    uitest::Finger second(*window.window, {120, 120});
    // The title must own the touch before the finger moves, as the option concerns touches already
    // handed over.
    advance(ScrollView::kContentTouchDelay);
    // The finger stops at 102, still inside the title, so lifting it counts as a release inside.
    for (double x = 114; x >= 100; x -= 6)
        second.moveTo({x, 120});
    second.lift();
    EXPECT_EQ(strip->contentOffset().x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    // ... but it still scrolls when the finger moves before the title has it.
    events.clear();
    // The clock is not advanced here, so the touch is still held back when the drag starts and
    // there is nothing to cancel.
    uitest::drag(*window.window, {120, 120}, {40, 120}, 10);
    EXPECT_GT(strip->contentOffset().x, 40);
    EXPECT_TRUE(events.empty());
}
