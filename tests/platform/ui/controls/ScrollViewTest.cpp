#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/Button.h"
#include "ui/TableView.h"

using namespace ui;

namespace {

struct Log : ScrollViewDelegate {
    std::vector<std::string> calls;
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
        if (scroll) scroll->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(ScrollFixture, ASlowDragFollowsTheFingerAndEndsWithoutDeceleration) {
    uitest::Finger f(*window.window, {100, 300});
    for (int y = 296; y >= 200; y -= 4)
        f.moveTo({100, double(y)});
    f.lift();
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_GT(log.scrolls, 10);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollFixture, AFlickDeceleratesOnTheVirtualClockAndStaysInTheContent) {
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
    for (int y = 296; y >= 60; y -= 4)
        f.moveTo({100, double(y)});
    f.lift();
    EXPECT_EQ(scroll->contentOffset().y, 400);
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(log.calls.back(), "stopped");
}

TEST_F(ScrollFixture, DisabledScrollingAndTinyMovesDoNotDrag) {
    uitest::drag(*window.window, {100, 300}, {100, 304});
    scroll->setScrollEnabled(false);
    uitest::drag(*window.window, {100, 300}, {100, 100});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollFixture, AnimatedScrollsReportTheirEndAfterTheDuration) {
    scroll->scrollRectToVisible({0, 700, 10, 50}, true);
    EXPECT_EQ(scroll->contentOffset().y, 350);
    EXPECT_TRUE(log.calls.empty());
    foundation::RunLoop::main().advance(ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"animated"}));
    scroll->scrollRectToVisible({0, 5000, 10, 50}, false); // beyond the content: clamped
    EXPECT_EQ(scroll->contentOffset().y, 600);
    scroll->setContentInset({20, 0, 0, 0});
    scroll->scrollToTop();
    EXPECT_EQ(scroll->contentOffset().y, -20);
}

TEST_F(ScrollFixture, ADelegateGoneBeforeTheTimerIsNotCalled) {
    uitest::drag(*window.window, {100, 350}, {100, 50}, 3);
    scroll->setDelegate(nullptr);
    scroll->removeFromSuperview();
    scroll.reset(); // the view goes with its pending timer
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(log.calls.back(), "end+decel");
}

namespace {

// A value table inside a sideways container under a title button, as a
// quote list lays out its columns.
struct NestedFixture : ::testing::Test {
    uitest::TestWindow window;
    Log outerLog, innerLog;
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
        title->removeTarget(this);
        outer->setDelegate(nullptr);
        inner->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(NestedFixture, TheDirectionOfTheDragChoosesTheScrollView) {
    uitest::drag(*window.window, {150, 300}, {50, 305}, 25); // sideways: the container
    EXPECT_EQ(outer->contentOffset(), gfx::Point(100, 0));
    EXPECT_EQ(inner->contentOffset(), gfx::Point(0, 0));
    uitest::drag(*window.window, {150, 300}, {145, 200}, 25); // up: the rows
    EXPECT_EQ(outer->contentOffset(), gfx::Point(100, 0));
    EXPECT_EQ(inner->contentOffset(), gfx::Point(0, 100));
    EXPECT_EQ(outerLog.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(innerLog.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(NestedFixture, ADragThatStartsOnAButtonScrollsAndIsNeverATap) {
    uitest::drag(*window.window, {60, 15}, {10, 15});
    EXPECT_EQ(outer->contentOffset().x, 50);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(title->isHighlighted());
    // A finger that wanders less than the drag distance still taps.
    uitest::Finger f(*window.window, {30, 15});
    f.moveTo({34, 18});
    f.lift();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(outer->contentOffset().x, 50);
}

TEST_F(ScrollFixture, AFingerThatHoldsThePullKeepsItThroughAReload) {
    // A table reloading under a held pull (a refresh timer) must not take the
    // content from under the finger.
    auto table = View::create<TableView>(gfx::Rect{0, 0, 320, 400});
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
    for (int y = 104; y <= 180; y += 4)
        f.moveTo({100, double(y)});
    EXPECT_EQ(table->contentOffset().y, -80);
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, -80);
    f.lift();
    EXPECT_EQ(table->contentOffset().y, 0);
    table->setDataSource(nullptr);
}
