// The quote list, the stock page and the search open one another only
// through the market navigator: a recording navigator stands in for the
// real screens and keeps what each screen asked it for.
#include "detail/DetailTestSupport.h"

#include "market/kpGridController.h"
#include "shell/kpMarketNavigator.h"
#include "ui/Button.h"

namespace markettest {
namespace {

// A screen the recording navigator hands out; counts its requests, and
// those sent before it first appears.
class OpenedScreen : public kpBaseController {
public:
    // Only counts the request and sends nothing, so a test can read from the count alone how often
    // a screen was asked for its rows.
    void sendPackage() override { ++sent; }
    void viewWillAppear(bool animated) override {
        // The starting -1 means the screen has not appeared yet, so only the first appearance
        // records the count. Coming back to the screen later leaves that first figure alone.
        if (sentBeforeAppearing < 0) sentBeforeAppearing = sent;
        kpBaseController::viewWillAppear(animated);
    }
    int sent = 0;
    int sentBeforeAppearing = -1;
};

// Keeps the arguments of one stock page request. The stock is reduced to its code, and current and
// group start at -1, so an entry that was not filled in differs from row 0.
struct StockPageCall {
    std::string code;
    kpMarketNavigator::StockList list;
    std::int32_t current = -1, group = -1;
};
struct SectorListCall {
    std::string name;
    std::int32_t code = -1, group = -1;
};

// Replaces the three openers of the shared navigator before each test. Each one records its
// arguments and hands back a fresh screen, which is also kept in opened, so a test can compare by
// address what the navigator made with what was pushed or presented.
class MarketNavigatorTest : public DetailPageTest {
protected:
    std::vector<StockPageCall> stockPages;
    std::vector<bool> searches; // forAdd of each
    std::vector<SectorListCall> sectorLists;
    std::shared_ptr<OpenedScreen> opened;

    void SetUp() override {
        DetailPageTest::SetUp();
        auto& navigator = kpMarketNavigator::shared();
        navigator.stockPage = [this](std::shared_ptr<stockSelf> stock, kpMarketNavigator::StockList list,
                                     std::int32_t current, std::int32_t group) {
            stockPages.push_back({stock ? stock->strCode : "<none>", std::move(list), current, group});
            return opened = std::make_shared<OpenedScreen>();
        };
        navigator.search = [this](bool forAdd) {
            searches.push_back(forAdd);
            return opened = std::make_shared<OpenedScreen>();
        };
        navigator.sectorList = [this](const std::string& name, std::int32_t code, std::int32_t group) {
            sectorLists.push_back({name, code, group});
            return opened = std::make_shared<OpenedScreen>();
        };
    }
    void TearDown() override {
        opened.reset();
        DetailPageTest::TearDown();
    }
};

TEST_F(MarketNavigatorTest, ATappedListRowOpensTheStockPageOfThatRow) {
    auto grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    // Fifteen rows must be held before the taps, since rows 2 and 0 are looked up both as cells
    // and as entries of stockArray().
    ASSERT_TRUE(waitFor([&] { return grid->bResponded() && grid->stockArray().size() >= 15; }));
    grid->setBkId(7);
    phone->window->layoutTree();
    // Row 2 goes first: a list that passed a fixed 0 as the current row would fail here, while row
    // 0 alone would let it pass.
    for (int row : {2, 0}) {
        auto* cell = grid->nameTable()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(phone->driver->tap(cell));
        foundation::RunLoop::main().poll();
        ASSERT_FALSE(stockPages.empty());
        const auto& call = stockPages.back();
        EXPECT_EQ(call.code, grid->stockArray()[std::size_t(row)]->toStockSelf()->strCode) << "row " << row;
        EXPECT_EQ(call.current, row);
        EXPECT_EQ(call.group, 7);
        EXPECT_EQ(call.list.rows, grid->stockArray()) << "the page steps through the list's rows";
        EXPECT_TRUE(call.list.stocks.empty());
        EXPECT_EQ(nav->topViewController(), opened.get()) << "the list pushes what the navigator made";
        // The list has to be on top again before the next row can be tapped.
        nav->popViewControllerAnimated(false);
        foundation::RunLoop::main().poll();
    }
    EXPECT_EQ(stockPages.size(), 2u);
}

TEST_F(MarketNavigatorTest, TheListsSearchButtonSearchesAndTheWatchListsAddButtonAdds) {
    auto grid = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded(); }));
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(grid->titleBar()->viewWithTag(kpGridController::kSearchButtonTag)));
    foundation::RunLoop::main().poll();
    // Comparing the whole vector checks two things at once: one search was opened, and it was
    // opened for looking up rather than for adding.
    ASSERT_EQ(searches, std::vector<bool>{false});
    EXPECT_EQ(grid->presentedViewController(), opened.get());
    // The presented screen is closed first, so that the next tap reaches the list's title bar
    // again.
    grid->dismissViewControllerAnimated(false);
    foundation::RunLoop::main().poll();

    // While the watch list is edited, the style button adds stocks.
    grid->editZxg();
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(grid->titleBar()->viewWithTag(kpGridController::kStyleButtonTag)));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(searches, (std::vector<bool>{false, true}));
    EXPECT_EQ(grid->presentedViewController(), opened.get());
    EXPECT_TRUE(stockPages.empty());
}

TEST_F(MarketNavigatorTest, TheStockPagesSectorButtonOpensTheShownSectorsListInTheSameGroup) {
    std::vector<std::shared_ptr<ZELStock>> rows = {row("BK0001.99", "半导体板块"), row("BK0002.99", "新能源板块")};
    page = kpShowGoodsController::initWithStock(rows[0]->toStockSelf());
    page->setStockArray(rows);
    page->setSGroup(7);
    nav = show(page);
    ASSERT_TRUE(waitIntraday());
    // Steps from the first sector to the second. The button must now use the stock being shown,
    // BK0002.99 with code 2, and not the one the page was created with, which would give 1.
    page->stepStock(1);
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(page->titleBar()->viewWithTag(kpShowGoodsController::kSectorTag)));
    foundation::RunLoop::main().poll();
    ASSERT_EQ(sectorLists.size(), 1u);
    EXPECT_EQ(sectorLists[0].name, "新能源板块");
    EXPECT_EQ(sectorLists[0].code, 2);
    EXPECT_EQ(sectorLists[0].group, 7);
    EXPECT_EQ(nav->topViewController(), opened.get());
    // Opening and pushing happen within one tap, so the count is taken when the screen first
    // appears. A value of 0 would mean it was pushed before asking, and -1 that it never appeared.
    EXPECT_EQ(opened->sentBeforeAppearing, 1) << "the sector's list asks for its rows before it is pushed";
}

} // namespace
} // namespace markettest
