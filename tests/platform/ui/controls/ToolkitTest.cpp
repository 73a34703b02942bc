/*
 * Drives the toolkit's controls in a test window and checks what they show, measure and report.
 * Touches go in through uitest::tap and uitest::drag in window coordinates, while callbacks come
 * back through delegates, overridden methods or stored completions. Time belongs to the main run
 * loop, so a test polls or advances it before expecting a late callback. Delegates and data
 * sources are locals handed over as raw pointers, and have to be detached before they go out of
 * scope if the control can outlive them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "ControlsTestSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ActivityLabel.h"
#include "ui/Button.h"
#include "ui/HtmlPopupWindow.h"
#include "ui/Label.h"
#include "ui/ListDataSource.h"
#include "ui/NetworkImageView.h"
#include "ui/PopoverController.h"
#include "ui/ProgressHUD.h"
#include "ui/StyledLabel.h"
#include "ui/TableController.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

using namespace ui;

namespace {

class HeadlineField : public TableField {
public:
    using TableField::TableField;
};

class HeadlineCell : public TableFieldCell {
public:
    using TableFieldCell::TableFieldCell;
    // Static, so no virtual call can reach it: the height of 60 applies through the cell class
    // that NewsSource names for the row.
    static double rowHeightForObject(TableView&, const TableItem&) { return 60; }
};

class NewsSource : public ListDataSource {
public:
    CellClass cellClassForObject(const TableItem& object) override {
        // The derived type is tested first because a HeadlineField is also a TableField, which the
        // base mapping would give the plain field cell.
        if (dynamic_cast<const HeadlineField*>(&object)) return CellClass::of<HeadlineCell>("HeadlineCell");
        return ListDataSource::cellClassForObject(object);
    }
};

class NewsScreen : public TableController {
public:
    // Counts how often a data source is built, which tells a real refresh from a repeated
    // viewWillAppear.
    int created = 0;
    std::vector<std::string> chosen;
    std::shared_ptr<ListDataSource> createDataSource() override {
        ++created;
        auto source = std::make_shared<NewsSource>();
        // The order fixes the rows the test asks for: 0 is the headline, 1 the plain field, 2 the
        // activity row.
        source->items() = {std::make_shared<HeadlineField>("头条"), std::make_shared<TableField>("我的收藏"),
                           std::make_shared<TableActivityField>("加载中...")};
        return source;
    }
    void didSelectObject(const std::shared_ptr<TableItem>& object, IndexPath p) override {
        // The cast is unchecked and relies on the chosen item being a TableField; the test taps
        // row 1, which is one.
        chosen.push_back(static_cast<TableField&>(*object).text());
    }
};

} // namespace

TEST(ToolkitTest, ListDataSourceMapsItemsToCellClassesAndRowHeights) {
    uitest::TestWindow window;
    auto screen = ViewController::create<NewsScreen>();
    window->setRootViewController(screen);
    screen->viewWillAppear(false);
    screen->viewWillAppear(false); // refreshes once on its own
    EXPECT_EQ(screen->created, 1);
    TableView* table = screen->tableView();
    ASSERT_NE(table, nullptr);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 60);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_NE(dynamic_cast<HeadlineCell*>(table->cellForRowAtIndexPath({0, 0})), nullptr);
    EXPECT_NE(dynamic_cast<TableActivityCell*>(table->cellForRowAtIndexPath({0, 2})), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->reuseIdentifier(), "TableFieldCell");
    // Passing nullopt selects no row and must not count as a choice, since chosen is later
    // expected to hold the tapped row alone.
    table->selectRowAtIndexPath(std::nullopt, false, TableViewScrollPosition::None);
    // Row rectangles are in the table's coordinates; converting to nullptr gives the window
    // coordinates that tap works in.
    const gfx::Rect row1 = table->convertRectTo(table->rectForRowAtIndexPath({0, 1}), nullptr);
    uitest::tap(*window.window, row1.center());
    EXPECT_EQ(screen->chosen, (std::vector<std::string>{"我的收藏"}));
    // An explicit refresh builds a new source even though the screen is already filled, so the
    // count goes from 1 to 2.
    screen->refresh();
    EXPECT_EQ(screen->created, 2);
}

TEST(ToolkitTest, BadgeAndActivityLabelSizeToTheirText) {
    auto badge = View::create<StyledLabel>("7", LabelStyle::SmallBadge);
    badge->sizeToFit();
    EXPECT_GE(badge->frame().width(), badge->frame().height()); // never narrower than high
    const double one = badge->frame().width();
    badge->setText("99+");
    badge->sizeToFit();
    EXPECT_GT(badge->frame().width(), one);
    ActivityLabel label(gfx::Rect{0, 0, 200, 40}, ActivityLabelStyle::Gray, "正在加载");
    EXPECT_TRUE(label.isAnimating());
    // The spinner's width alone would not do: the label has to add room for its text as well.
    EXPECT_GT(label.sizeThatFits({}).width, label.spinner().frame().width());
}

TEST(ToolkitTest, ProgressHudRunsItsTaskOffTheMainThreadAndReportsHiddenOnTheLoop) {
    uitest::TestWindow window;
    struct Hidden : ProgressHUDDelegate {
        // A plain int is enough because the callback comes on the main loop, which this thread
        // runs; the flags shared with the task are atomic.
        int count = 0;
        void hudWasHidden(ProgressHUD&) override { ++count; }
    } hidden;
    auto hud = View::create<ProgressHUD>(*window.window);
    window->addSubview(hud);
    hud->setDelegate(&hidden);
    hud->setDetailsLabelText("请稍候...");
    // Holds the task inside its loop until the checks on the running state are done; without it
    // the task could end before isTaskInProgress is read.
    std::atomic<bool> release{false};
    std::atomic<bool> ranElsewhere{false};
    hud->showWhileExecuting(
        [&] {
            ranElsewhere = !foundation::RunLoop::main().isLoopThread();
            while (!release)
                std::this_thread::yield();
        },
        false);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_TRUE(hud->isTaskInProgress());
    release = true;
    // The task ends on its own thread in real time, so the loop is run until the callback arrives;
    // the limit makes a lost callback fail rather than hang.
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return hidden.count > 0; }, 5));
    EXPECT_TRUE(ranElsewhere);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(hidden.count, 1);
    // Animated hiding reports after the animation on the virtual clock.
    hud->show(true);
    hud->hide(true);
    EXPECT_EQ(hidden.count, 1);
    // hide(true) alone leaves the count at 1; moving the clock by the whole animation time brings
    // it to 2.
    foundation::RunLoop::main().advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(hidden.count, 2);
    // The window is declared before hidden and so destroyed after it, and may still hold the HUD;
    // the pointer must not outlast its target.
    hud->setDelegate(nullptr);
}

TEST(ToolkitTest, AHudDroppedBeforeItsTaskEndsIsNotCalledBack) {
    uitest::TestWindow window;
    struct Hidden : ProgressHUDDelegate {
        int count = 0;
        void hudWasHidden(ProgressHUD&) override { ++count; }
    } hidden;
    // Declared outside the inner block because the task goes on reading it after the HUD's owner
    // there is gone.
    std::atomic<bool> release{false};
    {
        auto hud = View::create<ProgressHUD>(*window.window);
        window->addSubview(hud);
        hud->setDelegate(&hidden);
        hud->showWhileExecuting(
            [&] {
                while (!release)
                    std::this_thread::yield();
            },
            false);
        // Gives up the window's reference; the end of the block gives up the local one, while the
        // task is still spinning.
        hud->removeFromSuperview();
    }
    auto& loop = foundation::RunLoop::main();
    // Clears work already queued, so that what is counted below can only come from the end of the
    // task.
    loop.poll();
    release = true;
    // The task's completion, posted from its thread, is the only work the
    // loop gets now: wait until it has run, then it must have found no HUD.
    std::size_t handled = 0;
    // A steady clock is used since the worker runs in real time, which the loop's virtual clock
    // does not measure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (handled == 0 && std::chrono::steady_clock::now() < deadline) {
        handled += loop.poll();
        std::this_thread::yield();
    }
    EXPECT_EQ(handled, 1u);
    EXPECT_EQ(hidden.count, 0);
}

TEST(ToolkitTest, PopoverTakesItsContentSizeAndPointsAtTheRectangle) {
    uitest::TestWindow window;
    auto content = ViewController::create<ViewController>();
    content->setContentSizeForViewInPopover({160, 219});
    PopoverController popover(content);
    auto host = View::create<View>(gfx::Rect{0, 20, 320, 460});
    window->addSubview(host);
    // The rectangle is in the host's coordinates. Its lower edge is at 10 + 30 = 40, and the host
    // starts at 20, so the popover's top is expected at 60 in the window.
    ASSERT_TRUE(popover.presentPopoverFromRect({100, 10, 80, 30}, *host, PopoverArrowDirection::Up, true));
    EXPECT_TRUE(popover.isPopoverVisible());
    EXPECT_EQ(popover.popoverArrowDirection(), PopoverArrowDirection::Up);
    const gfx::Rect f = popover.popoverView()->frame();
    EXPECT_EQ(f.y(), 60); // below the rectangle, in window coordinates
    EXPECT_EQ(f.width(), 160 + 2 * PopoverController::kBorder);
    // The border is added around the content, which keeps exactly the size it asked for.
    EXPECT_EQ(content->view()->frame().size, (gfx::Size{160, 219}));
    // Near the bottom it opens upwards when allowed.
    popover.presentPopoverFromRect({100, 420, 80, 30}, *host,
                                   PopoverArrowDirection::Up | PopoverArrowDirection::Down, false);
    // The direction is the arrow's, so Down means a popover above the rectangle. The rectangle
    // spans 440 to 470 in the window and the host ends at 480, which leaves 10 points below, so
    // the popover has to end at 440 or higher.
    EXPECT_EQ(popover.popoverArrowDirection(), PopoverArrowDirection::Down);
    EXPECT_LE(popover.popoverView()->frame().maxY(), 440);
    popover.dismissPopoverAnimated(true);
    EXPECT_FALSE(popover.isPopoverVisible());
    // Dismissal also takes the content's view out of the popover, at once even when animated.
    EXPECT_EQ(content->view()->superview(), nullptr);
}

TEST(ToolkitTest, NetworkImageViewKeepsTheDefaultUntilGoodBytesArrive) {
    // Keeps every completion instead of answering, so the test decides when and in what order the
    // loads finish.
    std::vector<NetworkImageView::Completion> pending;
    NetworkImageView::setLoader(
        [&](const std::string&, NetworkImageView::Completion done) { pending.push_back(done); });
    auto view = View::create<NetworkImageView>(gfx::Rect{0, 0, 40, 40});
    view->setUrlPath("http://x/a.png");
    EXPECT_TRUE(view->isLoading());
    pending.back()({{1, 2, 3}, ""}); // not a picture
    EXPECT_FALSE(view->isLoaded());
    view->setUrlPath("http://x/b.png");
    view->setUrlPath("http://x/c.png");
    ASSERT_EQ(pending.size(), 3u);
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    // Index 1 is b.png, which c.png has replaced; the view must still be waiting for index 2.
    pending[1]({png, ""}); // an answer to a replaced load is dropped
    EXPECT_TRUE(view->isLoading());
    view.reset();
    pending[2]({{}, "timeout"}); // the view is gone: nothing happens
    // The loader is static and captures pending by reference, so it has to go before this function
    // returns.
    NetworkImageView::setLoader(nullptr);
}

TEST(ToolkitTest, HtmlPopupCoversTheViewWithItsMarginAndClosesFromItsButton) {
    uitest::TestWindow window;
    auto host = View::create<View>(gfx::Rect{0, 20, 320, 460});
    window->addSubview(host);
    EXPECT_EQ(HtmlPopupWindow::showWithURL("", *host), nullptr);
    // With a margin of 0 the web view fills the host's bounds exactly.
    auto popup = HtmlPopupWindow::showWithURL("http://www.example.com/fxjss.html", *host, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->superview(), host.get());
    EXPECT_EQ(popup->webView().frame(), host->bounds());
    EXPECT_EQ(popup->webView().url(), "http://www.example.com/fxjss.html");
    const gfx::Rect close = popup->closeButton().convertRectTo(popup->closeButton().bounds(), nullptr);
    uitest::tap(*window.window, close.center());
    // The local popup still holds a reference, so it can be asked for its superview after closing.
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST(ToolkitTest, TouchesOnTheWaitingOverlayDoNotReachTheTableUnderIt) {
    uitest::TestWindow window;
    struct Rows : TableViewDataSource, TableViewDelegate {
        int selected = 0;
        // If rows are 44 points high, 20 of them take 880 in a table of 480, so a drag that got
        // through would scroll.
        int numberOfRowsInSection(TableView&, int) override { return 20; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
            return View::create<TableViewCell>(TableViewCellStyle::Default, "r");
        }
        void didSelectRowAtIndexPath(TableView&, IndexPath) override { ++selected; }
    } rows;
    auto table = View::create<TableView>(gfx::Rect{0, 0, 320, 480});
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window->addSubview(table);
    table->layoutIfNeeded();
    auto hud = ProgressHUD::showOver(*table, false);
    uitest::tap(*window.window, {100, 100});
    uitest::drag(*window.window, {100, 300}, {100, 100});
    EXPECT_EQ(rows.selected, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    hud->hide(false);
    // The same tap now selects a row, which shows that the overlay, not the position, stopped the
    // first one.
    uitest::tap(*window.window, {100, 100});
    EXPECT_EQ(rows.selected, 1);
    // The table is also held by the window, which outlives rows, so both pointers are cleared
    // here.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}
