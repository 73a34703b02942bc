// The quote list under a finger, against the demo server: the value columns
// scroll sideways, titles sort on a tap and never on a drag, a held pull
// pages through a refresh, the titles stay on top, and the watch list edits
// through the table's own delete and move controls.
#include "support/ClientWait.h"
#include "GridFirmsimSupport.h"

#include "market/OrderTitleView.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpGridController.h"
#include "ui/Button.h"
#include "ui/TableViewCellEditingControls.h"

namespace {

using markettest::GridFirmsimTest;

class GridGesturesTest : public GridFirmsimTest {
protected:
    std::shared_ptr<kpGridController> grid;
    std::shared_ptr<kpNavigationController> nav;

    void open(std::shared_ptr<kpGridController> g) {
        grid = std::move(g);
        nav = show(grid);
    }
    bool waitRows(std::size_t minimum = 1) {
        return waitFor([&] { return grid->bResponded() && grid->stockArray().size() >= minimum; });
    }
    ui::TestDriver& driver() { return *phone->driver; }
    gfx::Point onScreen(ui::View* v) { return v->convertPointTo(v->bounds().center(), nullptr); }
    // The title views (of both tables) lie at the top of what each shows.
    void expectTitlesOnTop() {
        phone->window->layoutIfNeeded();
        for (auto* table : {grid->nameTable(), grid->valueTable()}) {
            const auto* titles = table->headerViewForSection(0);
            ASSERT_NE(titles, nullptr);
            EXPECT_EQ(titles->superview(), table);
            EXPECT_FALSE(titles->isHidden());
            EXPECT_DOUBLE_EQ(titles->frame().y(), table->contentOffset().y + table->contentInset().top);
        }
    }
};

TEST_F(GridGesturesTest, DragsScrollTheColumnsAndOnlyATapOnATitleSorts) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    phone->window->layoutIfNeeded();
    auto* container = grid->valueContainer();
    ASSERT_GT(container->contentSize().width, container->bounds().width());
    // Sideways over the rows: the columns move, the rows do not.
    const gfx::Point middle = onScreen(container);
    driver().drag(middle, {middle.x - 120, middle.y + 4}, 20);
    EXPECT_EQ(container->contentOffset().x, 120);
    EXPECT_EQ(grid->valueTable()->contentOffset().y, 0);
    // A drag that starts on a title scrolls and does not sort.
    OrderTitleView* title = nullptr;
    for (auto& t : grid->orderTitles())
        if (t->frame().x() >= container->contentOffset().x && t->frame().maxX() <= container->contentOffset().x +
                                                                                       container->bounds().width())
            title = t.get();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(grid->sordId(), 0);
    const std::size_t before = listRequests().size();
    driver().drag(onScreen(title), {onScreen(title).x + 60, onScreen(title).y}, 20);
    EXPECT_EQ(container->contentOffset().x, 60);
    EXPECT_EQ(grid->sordId(), 0);
    // The finger down alone does not sort; lifting it on the title does
    // (the titles are made anew then).
    const int column = std::abs(title->tag());
    const gfx::Point at = onScreen(title);
    driver().touchDown(at);
    EXPECT_EQ(grid->sordId(), 0);
    driver().touchUp(at);
    EXPECT_EQ(grid->sordId(), column);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    // Up and down: both tables follow, the titles stay on top.
    driver().drag(middle, {middle.x, middle.y - 150}, 20);
    EXPECT_EQ(grid->valueTable()->contentOffset().y, grid->nameTable()->contentOffset().y);
    EXPECT_GT(grid->valueTable()->contentOffset().y, 100);
    expectTitlesOnTop();
    grid->reloadData(); // a refresh while scrolled keeps them there
    expectTitlesOnTop();
}

TEST_F(GridGesturesTest, AHeldPullPagesAfterTheRefreshReloadsUnderTheFinger) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    phone->window->layoutIfNeeded();
    auto* table = grid->valueTable();
    // Pull the last row well up past the end and keep the finger there.
    const gfx::Point start = onScreen(grid->valueContainer());
    driver().touchDown(start);
    const double reach = table->contentSize().height - table->bounds().height() + 90;
    for (int i = 1; i <= 30; ++i) {
        phone->advance(0.016);
        driver().touchMove({start.x, start.y - reach * i / 30});
    }
    ASSERT_EQ(grid->refreshBottomView()->state(), RukRefreshTableHeaderView::Pulling);
    const double held = table->contentOffset().y;
    // The list refreshes (its three-second cycle) while the finger holds.
    const std::size_t before = listRequests().size();
    grid->sendPackage();
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before && grid->bResponded(); }));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(table->contentOffset().y, held);
    EXPECT_EQ(grid->nameTable()->contentOffset().y, held);
    EXPECT_EQ(grid->refreshBottomView()->state(), RukRefreshTableHeaderView::Pulling);
    // Released: the next page comes.
    const std::size_t refreshed = listRequests().size();
    driver().touchUp({start.x, start.y - reach});
    EXPECT_TRUE(grid->reloading());
    // The page's own request, answered and read (the rows of the refresh
    // already met the checks below).
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > refreshed; }));
    ASSERT_TRUE(waitFor([&] { return grid->offset() == 15 && grid->bResponded() && grid->stockArray().size() == 15; }));
    EXPECT_TRUE(testsupport::waitForClient([&] { return !grid->reloading(); }));
    expectTitlesOnTop();
}

TEST_F(GridGesturesTest, APullDownPagesBackWithTheTitlesAtTheTop) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    grid->pageDown();
    ASSERT_TRUE(waitFor([&] { return grid->offset() == 15 && grid->stockArray().size() == 15; }));
    phone->window->layoutIfNeeded();
    // Pulled down past the pull view and let go: the page before comes while
    // the pull view still holds its place above the rows.
    const gfx::Point start = onScreen(grid->valueContainer());
    const ZELStock* pageTwo = grid->stockArray().front().get();
    driver().drag(start, {start.x, start.y + 120}, 20);
    EXPECT_TRUE(grid->reloading());
    ASSERT_TRUE(waitFor([&] { return grid->offset() == 0 && grid->stockArray().front().get() != pageTwo; }));
    ASSERT_TRUE(testsupport::waitForClient([&] { return !grid->reloading(); }));
    phone->advance(0.5);
    ASSERT_FALSE(grid->reloading());
    EXPECT_EQ(grid->valueTable()->contentInset(), gfx::EdgeInsets{});
    EXPECT_EQ(grid->valueTable()->contentOffset().y, 0);
    // Where they were left, before any other layout pass.
    EXPECT_EQ(grid->valueTable()->headerViewForSection(0)->frame().y(), 0);
    expectTitlesOnTop();
}

// Scrolled sideways, or not, the pull views stood half under the name column
// (the lower one at x = -45.5) and left the right of the columns bare; the
// hint belongs under the value columns the customer sees.
TEST_F(GridGesturesTest, ThePullViewsSpanTheValueColumnsInSightWhereverTheyAreScrolled) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    const std::size_t before = listRequests().size();
    grid->pageDown(); // the second page: both views show
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    ASSERT_FALSE(grid->refreshHeaderView()->isHidden());
    phone->window->layoutIfNeeded();
    auto* container = grid->valueContainer();
    const double end = container->contentSize().width - container->bounds().width();
    ASSERT_GT(end, 200);
    const gfx::Rect inSight = container->convertRectTo(container->bounds(), nullptr);
    const gfx::Point middle = onScreen(container);
    for (double dx : {0.0, 120.0, end}) {
        SCOPED_TRACE(dx);
        if (dx > 0) driver().drag(middle, {middle.x - (dx - container->contentOffset().x), middle.y + 2}, 20);
        phone->advance(1);
        phone->window->layoutIfNeeded();
        ASSERT_NEAR(container->contentOffset().x, dx, 1);
        for (RukRefreshTableHeaderView* pull : {grid->refreshHeaderView(), grid->refreshBottomView()}) {
            ASSERT_FALSE(pull->isHidden());
            const gfx::Rect shown = pull->convertRectTo(pull->bounds(), nullptr);
            EXPECT_DOUBLE_EQ(shown.x(), inSight.x());
            EXPECT_DOUBLE_EQ(shown.maxX(), inSight.maxX());
            const gfx::Rect hint = pull->statusLabel().convertRectTo(pull->statusLabel().bounds(), nullptr);
            EXPECT_GE(hint.x(), inSight.x());
            EXPECT_LE(hint.maxX(), inSight.maxX());
            // The arrow stands beside the hint, in sight.
            const gfx::Rect arrow = pull->arrowImage().convertRectTo(pull->arrowImage().bounds(), nullptr);
            EXPECT_LE(arrow.maxX(), inSight.maxX());
        }
    }
    // The lower view under a short pull at the columns' right end.
    auto* table = grid->valueTable();
    const gfx::Point start = onScreen(container);
    driver().touchDown(start);
    const double reach = table->contentSize().height - table->bounds().height() - table->contentOffset().y + 40;
    for (int i = 1; i <= 20; ++i) {
        phone->advance(0.016);
        driver().touchMove({start.x, start.y - reach * i / 20});
    }
    EXPECT_EQ(grid->refreshBottomView()->state(), RukRefreshTableHeaderView::Normal);
    std::string error;
    EXPECT_TRUE(driver().renderPng("/tmp/grid_pull_sideways.png", &error)) << error;
    driver().touchUp({start.x, start.y - reach});
}

TEST_F(GridGesturesTest, TheWatchListDeletesAndMovesThroughTheTablesControls) {
    AddStockToList("600100", 2, std::string("华辰科技"), true, false, false);
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitRows(3));
    grid->editZxg();
    phone->window->layoutIfNeeded();
    auto* table = grid->valueTable();
    auto cellAt = [&](int row) { return table->cellForRowAtIndexPath({0, row}); };
    ASSERT_NE(cellAt(2), nullptr);
    ASSERT_NE(cellAt(2)->editControl(), nullptr);
    ASSERT_NE(cellAt(2)->reorderControl(), nullptr);
    EXPECT_FALSE(cellAt(2)->reorderControl()->isHidden());
    const std::string moved = WatchList()[2].strCode;
    // The grip of the third row, dragged to the top.
    const gfx::Point grip = onScreen(cellAt(2)->reorderControl());
    driver().drag(grip, {grip.x, grip.y - 2 * 56 - 10}, 20);
    EXPECT_EQ(WatchList().front().strCode, moved);
    EXPECT_TRUE(grid->needSave());
    phone->window->layoutIfNeeded();
    EXPECT_EQ(cellAt(0)->contentView().subviews().front()->displayedText(),
              grid->stockArray().front()->toStockSelf()->goodsName.value_or(""));
    // The delete mark asks; the red button deletes.
    const std::size_t stored = WatchList().size();
    ASSERT_TRUE(driver().tap(cellAt(0)->editControl()));
    phone->window->layoutIfNeeded();
    ui::Button* confirm = cellAt(0)->deleteConfirmationButton();
    ASSERT_NE(confirm, nullptr);
    ASSERT_FALSE(confirm->isHidden());
    ASSERT_TRUE(driver().tap(confirm));
    EXPECT_EQ(WatchList().size(), stored - 1);
    for (const auto& s : WatchList())
        EXPECT_NE(s.strCode, moved);
    grid->editZxg();
}

} // namespace
