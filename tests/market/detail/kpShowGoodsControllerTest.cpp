// The stock detail page through the test driver against the demo server.
#include "support/ClientWait.h"
#include "DetailTestSupport.h"

#include "market/charts/kpPicHisView.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpPicHisController.h"
#include "market/detail/kpQuotePankouView.h"
#include "market/detail/kpQuoteView.h"
#include "market/detail/kpQuoteWDCellView.h"
#include "market/detail/kpQuoteWudangView.h"
#include "market/kpGridController.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/NumberFormat.h"
#include "shell/QuorvelServices.h"
#include "shell/kpTabBarController.h"
#include "ui/AlertView.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TestDriver.h"
#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <set>

namespace markettest {
namespace {

TEST_F(DetailPageTest, OpensOnTheIntradayPageAndAsksForTheWholeDayWithoutACacheEntry) {
    open(threeRows(), 0);
    EXPECT_EQ(page->currentPage(), kpShowGoodsController::PageIntraday);
    ASSERT_EQ(intradayRequests().size(), 1u);
    EXPECT_EQ(sent(0, "code"), "600100.2");
    EXPECT_EQ(sent(0, "time"), "0");
    EXPECT_EQ(sent(0, "date"), "0");
    EXPECT_EQ(sent(0, "freq"), "1");
    EXPECT_EQ(sent(0, "maxvol"), "999999999");
    // The header, the chart, the book and the cache are filled.
    EXPECT_TRUE(waitFor([&] { return cur()->curView()->minsResult().has_value(); }));
    EXPECT_NE(page->titleQuoteView()->quoteResult()->fieldNamed("zhd"), nullptr);
    EXPECT_TRUE(page->titleQuoteView()->time().has_value());
    EXPECT_NE(cur()->quoteView()->quoteResult(), nullptr);
    EXPECT_NE(cur()->quoteView()->quoteResult()->fieldNamed("sj1"), nullptr);
    ASSERT_NE(kpLocalData::entryFor(*page->stock()), nullptr);
    EXPECT_FALSE(page->isNotCacheTime());
}

TEST_F(DetailPageTest, WithACacheEntryShowsItAtOnceAndAsksOnlyForLaterMinutes) {
    open(threeRows(), 0);
    auto entry = kpLocalData::entryFor(*page->stock());
    ASSERT_NE(entry, nullptr);
    const int last = entry->getLastTime();
    const long long volume = entry->getMaxVolume();
    ASSERT_GT(last, 0);
    page->sendPackage();
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return intradayRequests().size() == 2; }));
    EXPECT_EQ(sent(1, "time"), std::to_string(last));
    EXPECT_EQ(sent(1, "maxvol"), std::to_string(volume));
}

// Minutes too many to read at once are read over later turns, and the
// stock's cache entry learns the day's highest volume once they are shown.
// Returning to a kept stock reads its minutes the same way: that reading
// must not hand its volume to the entry of the stock shown before.
TEST_F(DetailPageTest, ALongCachedDayShownAgainKeepsEachStocksHighestVolumeToItself) {
    auto demo = *server.handlers().find("31000", "1");
    server.handlers().set("31000", "1", [demo](const firmsim::Call& call) {
        firmsim::Reply reply = demo(call);
        const std::string code = call.envelope.value("code").value_or("");
        const std::int64_t volume = code == "600100.2" ? 9000 : code == "002111.1" ? 500 : 0;
        if (volume == 0 || call.envelope.value("time").value_or("0") != "0" || reply.sets.size() < 2) return reply;
        firmsim::RecordSet minutes("hq.fs");
        minutes.column("hqtm", firmsim::FieldType::Int32).column("zjcj", firmsim::FieldType::Packed);
        minutes.column("cjsl", firmsim::FieldType::Int64).column("cjjj", firmsim::FieldType::Packed);
        for (int i = 0; i <= kpPicCurView::kMinutesAtOnce; ++i)
            minutes.row({std::int64_t{firmsim::demo::minuteTime(i % 120)}, firmsim::packDecimal(10.0, 2), volume,
                         firmsim::packDecimal(10.0, 2)});
        reply.sets[1] = std::move(minutes);
        return reply;
    });
    const auto first = threeRows()[0]->toStockSelf(), second = threeRows()[1]->toStockSelf();
    auto shown = [&](const std::shared_ptr<stockSelf>& stock) {
        return waitFor([&] {
            kpPicCurView& chart = *cur()->curView();
            return chart.stock() && chart.stock()->strCode == stock->strCode && !chart.readingMinutes() &&
                   chart.getDataSize() > 0 && kpLocalData::entryFor(*stock) != nullptr;
        });
    };
    open(threeRows(), 0);
    ASSERT_TRUE(shown(first));
    page->stepStock(1);
    ASSERT_TRUE(shown(second));
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(kpLocalData::entryFor(*first)->getMaxVolume(), 9000);
    EXPECT_EQ(kpLocalData::entryFor(*second)->getMaxVolume(), 500);

    // Back to the first stock, its answer held: its kept minutes show.
    auto gate = holdNextReply("31000", "1");
    page->stepStock(-1);
    ASSERT_TRUE(waitFor([&] { return cur()->curView()->getDataSize() > 0 && !cur()->curView()->readingMinutes(); }));
    EXPECT_EQ(cur()->curView()->stock()->strCode, first->strCode);
    EXPECT_EQ(kpLocalData::entryFor(*second)->getMaxVolume(), 500);
    gate->open();
    ASSERT_TRUE(testsupport::waitForIdle());

    // The second stock's next request carries its own highest volume.
    const std::size_t before = intradayRequests().size();
    page->stepStock(1);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return intradayRequests().size() > before; }));
    EXPECT_EQ(sent(before, "maxvol"), "500");
}

TEST_F(DetailPageTest, InsideTheOpeningAuctionEmptiesTheCacheAndAsksForTheWholeDay) {
    open(threeRows(), 0);
    ASSERT_NE(kpLocalData::entryFor(*page->stock()), nullptr);
    setServerClock("09:20:00");
    ASSERT_FALSE(IsOutsideOpeningAuction());
    page->sendPackage();
    EXPECT_EQ(kpLocalData::entryFor(*page->stock()), nullptr);
    EXPECT_TRUE(page->isNotCacheTime());
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return intradayRequests().size() == 2; }));
    EXPECT_EQ(sent(1, "time"), "0");
    EXPECT_EQ(sent(1, "maxvol"), "999999999");
}

TEST_F(DetailPageTest, TheFirstLayoutMakesSearchKlineAndIntradayAndSwipingMakesTheNext) {
    open(threeRows(), 0);
    ASSERT_NE(page->pageController(0), nullptr);
    EXPECT_NE(dynamic_cast<kpDetailPlaceholderPage*>(page->pageController(0)), nullptr);
    EXPECT_NE(page->curController(), nullptr);
    EXPECT_NE(page->hisController(), nullptr);
    EXPECT_EQ(page->pageController(3), nullptr);
    EXPECT_EQ(page->pageController(4), nullptr);
    const double w = page->scrollView()->frame().width();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(page->pageController(p)->view()->frame().x(), w * p) << p;
    EXPECT_EQ(page->scrollView()->contentOffset().x, w);

    // A drag on the side panel (the chart keeps its own touches) moves the
    // pager to page 2, which makes page 3 and asks for the bars.
    const gfx::Point start = cur()->quoteView()->convertPointTo(cur()->quoteView()->bounds().center(), nullptr);
    phone->driver->drag(start, {start.x - w * 0.6, start.y}, 8);
    phone->advance(1);
    ASSERT_EQ(page->currentPage(), 2);
    EXPECT_NE(page->pageController(3), nullptr);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("31000", "22").size() >= 1; }));
    EXPECT_TRUE(waitFor([&] { return page->hisController()->hisView()->days() > 0; }));
}

// A choice on the pager dots used to leave the swipe tracking switched off:
// the next swipe was ignored and then undone.
TEST_F(DetailPageTest, ASwipeAfterTheDotsMovesThePager) {
    open(threeRows(), 0);
    const double w = page->scrollView()->frame().width();
    for (std::int32_t p : {2, 1}) {
        page->pageControl()->setCurrentPage(p);
        page->changePage(page->pageControl());
        phone->advance(1);
        ASSERT_EQ(page->currentPage(), p);
        EXPECT_EQ(page->scrollView()->contentOffset().x, w * p);
    }
    const gfx::Point start = cur()->quoteView()->convertPointTo(cur()->quoteView()->bounds().center(), nullptr);
    phone->driver->drag(start, {start.x - w * 0.6, start.y}, 8);
    phone->advance(1);
    phone->window->layoutTree();
    EXPECT_EQ(page->currentPage(), 2);
    EXPECT_EQ(page->scrollView()->contentOffset().x, w * 2);
}

TEST_F(DetailPageTest, PageZeroHidesTheBarsAndFillsTheScreen) {
    open(threeRows(), 0);
    page->showSearchPage();
    EXPECT_EQ(page->currentPage(), 0);
    EXPECT_TRUE(page->titleQuoteView()->isHidden());
    EXPECT_TRUE(page->bottomView()->isHidden());
    const gfx::Rect b = page->view()->bounds();
    EXPECT_EQ(page->scrollView()->frame(), (gfx::Rect{0, 0, b.width(), b.height()}));
    page->setLastPageBeforSearch();
    EXPECT_EQ(page->currentPage(), 1);
    EXPECT_FALSE(page->titleQuoteView()->isHidden());
    EXPECT_EQ(page->scrollView()->frame(), (gfx::Rect{0, 98, b.width(), b.height() - 156}));
}

TEST_F(DetailPageTest, PreviousAndNextWalkTheListAndWrapAtBothEnds) {
    struct Case {
        std::int32_t start;
        int direction;
        std::int32_t expected;
        const char* code;
    };
    const Case cases[] = {{0, -1, 2, "600114"}, {2, 1, 0, "600100"}, {0, 1, 1, "002111"}, {1, -1, 0, "600100"}};
    for (const auto& c : cases) {
        open(threeRows(), c.start);
        const std::size_t before = intradayRequests().size();
        page->stepStock(c.direction);
        EXPECT_EQ(page->current(), c.expected);
        EXPECT_EQ(page->stock()->strCode, c.code);
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return intradayRequests().size() > before; }));
        EXPECT_EQ(intradayRequests().back().envelope.value("code")->substr(0, 6), c.code);
        EXPECT_EQ(RecentList().front().strCode, c.code);
        nav.reset();
        phone->window->setRootViewController(nullptr);
    }
}

TEST_F(DetailPageTest, SteppingThroughThreeStocksKeepsTheTwoLatestInTheCache) {
    open(threeRows(), 0);
    for (int step = 1; step <= 2; ++step) {
        const std::size_t before = intradayRequests().size();
        page->stepStock(1);
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return intradayRequests().size() > before; }));
        ASSERT_TRUE(waitFor([&] { return kpLocalData::entryFor(*page->stock()) != nullptr; }));
    }
    EXPECT_EQ(manager.stockDataArray().size(), 2u);
    EXPECT_EQ(kpLocalData::entryFor(*threeRows()[0]->toStockSelf()), nullptr);
    EXPECT_NE(kpLocalData::entryFor(*threeRows()[1]->toStockSelf()), nullptr);
}

TEST_F(DetailPageTest, ASectorShowsItsDetailButtonInPlaceOfTradeAndOpensItsList) {
    std::vector<std::shared_ptr<ZELStock>> rows = {row("BK0001.99", "半导体板块"), row("BK0002.99", "新能源板块")};
    auto stock = rows[0]->toStockSelf();
    page = kpShowGoodsController::initWithStock(stock);
    page->setStockArray(rows);
    page->setSGroup(7);
    nav = show(page);
    ASSERT_TRUE(waitIntraday());
    auto* sector = dynamic_cast<ui::Button*>(page->titleBar()->viewWithTag(kpShowGoodsController::kSectorTag));
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->currentTitle(), "细节");
    // The code in the same form as in the lists.
    EXPECT_EQ(page->codeLabel()->text(), "BK0001");
    EXPECT_TRUE(page->titleBar()->viewWithTag(kpShowGoodsController::kTitleSellTag)->isHidden());
    page->stepStock(1);
    EXPECT_TRUE(page->titleBar()->viewWithTag(kpShowGoodsController::kTitleBuyTag)->isHidden());
    ASSERT_TRUE(phone->driver->tap(sector));
    auto* grid = dynamic_cast<kpGridController*>(nav->viewControllers().back().get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->bkId(), 7);
    EXPECT_EQ(grid->groupId(), 2);
}

TEST_F(DetailPageTest, InTheTabBarQuickTradeAndTheMenuSelectTheTradeTab) {
    auto tabs = std::make_shared<kpTabBarController>();
    phone->window->setRootViewController(tabs);
    foundation::RunLoop::main().poll();
    ASSERT_NE(tabs->navigationAt(3), nullptr);
    page = kpShowGoodsController::initWithStock(threeRows()[0]->toStockSelf());
    page->setStockArray(threeRows());
    tabs->navigationAt(0)->pushViewController(page, false);
    foundation::RunLoop::main().poll();
    ASSERT_TRUE(waitIntraday());
    page->quickSell("4.58");
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_TRUE(tabs->navigationAt(3)->isTabPop());

    // The trade tab already selected: its stack goes back to its root.
    tabs->navigationAt(3)->pushViewController(std::make_shared<ui::ViewController>(), false);
    page->quickBuy("4.53");
    EXPECT_EQ(tabs->navigationAt(3)->viewControllers().size(), 1u);

    // The page's function menu: "委托交易" and "我的自选" select their tabs.
    tabs->setSelectedIndex(0);
    page->moreButtonPressed(nullptr);
    ASSERT_NE(page->popMenu(), nullptr);
    kpbaseTabItem item;
    for (const auto& [title, index] : {std::pair{"委托交易", 3u}, std::pair{"我的自选", 0u}}) {
        item.setTitle(title);
        page->menuBarDidSelectItem(*page->popMenu(), item);
        EXPECT_EQ(tabs->selectedIndex(), index) << title;
    }
    page.reset();
    phone->window->setRootViewController(nullptr);
}

// Like the trade login: it hides the tab bar and takes the whole height.
struct TradeLoginStandIn : ui::ViewController {
    inline static int appeared = 0;
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        ++appeared;
        if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
    }
};

// Opened by 买/卖 here, the trade login used to get the tab bar back over
// it afterwards, which covered its login button.
TEST_F(DetailPageTest, QuickTradeLeavesTheTabBarToTheTradeTab) {
    auto saved = QuorvelServices::shared().makeTradeLoginController;
    QuorvelServices::shared().makeTradeLoginController = [] { return std::make_shared<TradeLoginStandIn>(); };
    auto tabs = std::make_shared<kpTabBarController>();
    phone->window->setRootViewController(tabs);
    foundation::RunLoop::main().poll();
    page = kpShowGoodsController::initWithStock(threeRows()[0]->toStockSelf());
    page->setStockArray(threeRows());
    tabs->navigationAt(0)->pushViewController(page, false);
    foundation::RunLoop::main().poll();
    ASSERT_TRUE(waitIntraday());
    TradeLoginStandIn::appeared = 0;
    page->quickBuy("4.53");
    foundation::RunLoop::main().poll();
    ASSERT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(TradeLoginStandIn::appeared, 1);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    const gfx::Rect content = tabs->navigationAt(3)->view()->frame();
    EXPECT_EQ(content.maxY(), tabs->view()->bounds().maxY());
    page.reset();
    phone->window->setRootViewController(nullptr);
    QuorvelServices::shared().makeTradeLoginController = saved;
}

TEST_F(DetailPageTest, AListOfOneStockDoesNotStep) {
    auto rows = threeRows();
    rows.resize(1);
    open(rows, 0);
    const std::size_t before = intradayRequests().size();
    page->stepStock(1);
    EXPECT_EQ(page->current(), 0);
    EXPECT_EQ(intradayRequests().size(), before);
}

TEST_F(DetailPageTest, WatchListButtonAddsRemovesAndRefusesAFullList) {
    open(threeRows(), 0);
    auto* button = page->bottomButton(kpShowGoodsController::kWatchTag);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(phone->driver->tap(button));
    ASSERT_NE(phone->driver->findByText("添加自选成功!"), nullptr);
    EXPECT_TRUE(IsInWatchList("600100", 2));
    EXPECT_EQ(WatchList().front().strCode, "600100");
    EXPECT_EQ(button->currentBackgroundImage()->name(), "1_del.png");
    phone->driver->tapModalButton(0);

    ASSERT_TRUE(phone->driver->tap(button));
    ASSERT_NE(phone->driver->findByText("删除自选成功!"), nullptr);
    EXPECT_FALSE(IsInWatchList("600100", 2));
    phone->driver->tapModalButton(0);

    for (int i = 0; WatchList().size() < kWatchListLimit; ++i)
        AddStockToList(foundation::format("%06d", 100 + i), 1, std::nullopt, true, false, false);
    ASSERT_TRUE(phone->driver->tap(button));
    EXPECT_NE(phone->driver->findByText("自选股已满100只，请先删除部分自选股。"), nullptr);
    EXPECT_FALSE(IsInWatchList("600100", 2));
    EXPECT_EQ(WatchList().size(), kWatchListLimit);
}

// An add or a delete the phone could not store (the settings file cannot be
// written: a full storage) is not told as done: the customer reads why, and
// the list and the button stay as stored. It used to say "添加自选成功!"
// over a list the next start would not show.
TEST_F(DetailPageTest, WatchListButtonSaysSoWhenTheListCannotBeStored) {
    open(threeRows(), 0);
    auto* button = page->bottomButton(kpShowGoodsController::kWatchTag);
    ASSERT_NE(button, nullptr);
    auto codes = [] {
        std::vector<std::string> out;
        for (const auto& s : WatchList())
            out.push_back(s.quoteCode());
        return out;
    };
    const auto stored = codes();
    const std::string words = "本机无法保存自选股（存储空间已满），请处理后重试";
    const std::string& path = foundation::UserDefaults::standard().path();
    foundation::failFileWritesForTesting(path, 1);
    ASSERT_TRUE(phone->driver->tap(button));
    EXPECT_EQ(phone->driver->findByText("添加自选成功!"), nullptr);
    EXPECT_NE(phone->driver->findByText(words), nullptr);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng("/tmp/detail_watch_not_stored.png", &error)) << error;
    EXPECT_FALSE(IsInWatchList("600100", 2));
    EXPECT_EQ(codes(), stored);
    EXPECT_EQ(button->currentBackgroundImage()->name(), "1_add.png");
    phone->driver->tapModalButton(0);

    foundation::failFileWritesForTesting(path, 0);
    ASSERT_TRUE(phone->driver->tap(button)); // added and stored
    phone->driver->tapModalButton(0);
    foundation::failFileWritesForTesting(path, 1);
    ASSERT_TRUE(phone->driver->tap(button));
    EXPECT_EQ(phone->driver->findByText("删除自选成功!"), nullptr);
    EXPECT_NE(phone->driver->findByText(words), nullptr);
    EXPECT_TRUE(IsInWatchList("600100", 2));
    EXPECT_EQ(button->currentBackgroundImage()->name(), "1_del.png");
    phone->driver->tapModalButton(0);
    foundation::failFileWritesForTesting(path, 0);
}

TEST_F(DetailPageTest, QuickTradeHandsNameCodePriceAndSideToTheTradeLogin) {
    struct Call {
        std::string name, code;
        std::optional<std::string> price;
        int side;
    };
    std::vector<Call> calls;
    QuorvelServices::shared().callQuickTrade = [&](const std::string& name, const std::string& code,
                                                    const std::optional<std::string>& price, int side) {
        calls.push_back({name, code, price, side});
    };
    open(threeRows(), 0);
    ASSERT_TRUE(waitFor([&] { return cur()->wudangView()->quoteResult() != nullptr; }));
    auto* buy = dynamic_cast<ui::Button*>(page->titleBar()->viewWithTag(kpShowGoodsController::kTitleBuyTag));
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(phone->driver->tap(buy));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "华辰科技");
    EXPECT_EQ(calls[0].code, "600100");
    EXPECT_EQ(calls[0].price, page->titleQuoteView()->quoteResult()->fieldNamed("zjcj")->value);
    EXPECT_EQ(calls[0].side, 0);

    // A tap on "卖五" of the book sells at the fifth ask.
    auto& book = *cur()->quoteView()->wudangView();
    book.didSelectRowAtIndexPath(book, ui::IndexPath{0, 1});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].price, book.quoteResult()->fieldNamed("sj5")->value);
    EXPECT_EQ(calls[1].side, 1);
    // "委比" starts nothing.
    book.didSelectRowAtIndexPath(book, ui::IndexPath{0, 0});
    EXPECT_EQ(calls.size(), 2u);
    QuorvelServices::shared().callQuickTrade = nullptr;
}

// A finger on each of the ten levels, upright (the side panel's "五档行情")
// and sideways (the book beside the chart): the five asks sell, from
// "卖五" at the fifth ask down to "卖一" at the first; the five bids buy,
// from "买一" at the first bid.
TEST_F(DetailPageTest, ATapOnEachLevelTradesOnItsSideAtItsPrice) {
    std::vector<std::pair<int, std::optional<std::string>>> calls; // side, price
    QuorvelServices::shared().callQuickTrade = [&](const std::string&, const std::string&,
                                                    const std::optional<std::string>& price, int side) {
        calls.emplace_back(side, price);
    };
    open(threeRows(), 0);
    ASSERT_TRUE(waitFor([&] { return cur()->wudangView()->quoteResult() != nullptr; }));
    const auto quote = cur()->wudangView()->quoteResult();
    struct Level {
        int row;
        const char* price;
        int side; // 0 buy, 1 sell
    };
    const Level levels[] = {{1, "sj5", 1}, {2, "sj4", 1}, {3, "sj3", 1}, {4, "sj2", 1}, {5, "sj1", 1},
                            {6, "bj1", 0}, {7, "bj2", 0}, {8, "bj3", 0}, {9, "bj4", 0}, {10, "bj5", 0}};
    for (const auto orientation :
         {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
        phone->driver->rotate(orientation);
        foundation::RunLoop::main().poll();
        phone->window->layoutTree();
        const bool upright = orientation == ui::InterfaceOrientation::Portrait;
        kpQuoteWudangView& book = upright ? *cur()->quoteView()->wudangView() : *cur()->wudangView();
        ASSERT_FALSE(book.isHidden());
        for (const Level& level : levels) {
            SCOPED_TRACE(std::string(upright ? "upright, " : "sideways, ") + level.price);
            const ZELField* price = quote->fieldNamed(level.price);
            ASSERT_TRUE(price && price->value && *price->value != "0.00");
            auto* cell = static_cast<ui::TableView&>(book).cellForRowAtIndexPath(ui::IndexPath{0, level.row});
            ASSERT_NE(cell, nullptr);
            calls.clear();
            ASSERT_TRUE(phone->driver->tap(cell));
            foundation::RunLoop::main().poll();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].first, level.side);
            EXPECT_EQ(calls[0].second, price->value);
            // The trade tab is not in this window: the page stays.
            phone->window->layoutTree();
        }
    }
    QuorvelServices::shared().callQuickTrade = nullptr;
}

TEST_F(DetailPageTest, RotationShowsTheVerticalBarAndTheFullWidthChartAndBack) {
    open(threeRows(), 0);
    phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    foundation::RunLoop::main().poll();
    ASSERT_FALSE(page->isPortrait());
    const gfx::Rect b = page->view()->bounds();
    EXPECT_GT(b.width(), b.height());
    EXPECT_FALSE(page->verticalBar()->isHidden());
    EXPECT_EQ(page->verticalBar()->frame(), (gfx::Rect{0, 0, 54, b.height()}));
    EXPECT_TRUE(page->titleQuoteView()->isHidden());
    EXPECT_TRUE(page->titleBar()->isHidden());
    EXPECT_EQ(page->scrollView()->frame(), (gfx::Rect{54, 0, b.width() - 54, b.height() - 58}));
    EXPECT_TRUE(cur()->quoteView()->isHidden());
    EXPECT_FALSE(cur()->wudangView()->isHidden());
    EXPECT_EQ(cur()->curView()->frame().width(), b.width() - 54 - kpPicCurController::kPanelWidth);
    EXPECT_FALSE(page->bottomButton(kpShowGoodsController::kBuyTag)->isHidden());
    EXPECT_TRUE(page->bottomButton(kpShowGoodsController::kMenuTag)->isHidden());

    phone->driver->rotate(ui::InterfaceOrientation::Portrait);
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(page->verticalBar()->isHidden());
    EXPECT_FALSE(page->titleQuoteView()->isHidden());
    EXPECT_FALSE(cur()->quoteView()->isHidden());
    const gfx::Rect upright = page->view()->bounds();
    EXPECT_EQ(page->scrollView()->frame(), (gfx::Rect{0, 98, upright.width(), upright.height() - 156}));
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::PortraitUpsideDown));
}

TEST_F(DetailPageTest, ALostReplyDoesNotStopTheRefresh) {
    open(threeRows(), 0);
    ASSERT_TRUE(waitFor([&] { return page->isRefreshScheduled(); }));
    server.faults().add(firmsim::Fault(firmsim::FaultMode::NoReply));
    const std::size_t before = intradayRequests().size();
    for (int i = 0; i < 60 && intradayRequests().size() < before + 2; ++i) {
        phone->advance(1);
        foundation::RunLoop::main().runUntil([&] { return intradayRequests().size() >= before + 2; }, 0.05);
    }
    EXPECT_GE(intradayRequests().size(), before + 2);
}

// A stock page whose minutes came failed, garbled or cut short showed an
// empty chart and "--" without a word, and asked again at every refresh,
// each asking written four times. The chart says so, and the page asks
// again no sooner than the refresh interval, and later while it keeps
// failing; the minutes, when they come, take the words' place. The K-line
// page alike.
TEST_F(DetailPageTest, AFailingChartSaysSoAndIsAskedAgainAtAMeasuredPace) {
    struct Case {
        const char* name;
        const char* sfunc;
        firmsim::FaultMode mode;
    };
    const Case cases[] = {{"intraday, failure", "1", firmsim::FaultMode::Failure},
                          {"intraday, garbled", "1", firmsim::FaultMode::Garbled},
                          {"intraday, truncated", "1", firmsim::FaultMode::Truncated},
                          {"K-line, failure", "22", firmsim::FaultMode::Failure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool kline = std::string(c.sfunc) == "22";
        firmsim::Fault fault(c.mode);
        fault.status = 7;
        server.faults().add({fault, "31000", c.sfunc, -1, false});
        open(threeRows(), 0, kline);
        if (kline) {
            page->pageControl()->setCurrentPage(kpShowGoodsController::PageKline);
            page->changePage(nullptr);
        }
        kpPicView* chart = kline ? static_cast<kpPicView*>(page->hisController()->hisView())
                                 : static_cast<kpPicView*>(cur()->curView());
        ASSERT_TRUE(testsupport::waitForClient([&] { return chart->displayedText() == kpPicView::kFailedText; },
                                               ZELManager::kGiveUpSeconds + 2));
        EXPECT_NE(phone->driver->findByText(kpPicView::kFailedText), nullptr);

        // Each asking has its package id, which the kit's resends keep.
        auto asked = [&] {
            std::set<std::string> ids;
            for (const auto& entry : server.log().entriesFor("31000", c.sfunc))
                ids.insert(entry.envelope.value("tc_packageid").value_or(""));
            return ids.size();
        };
        const std::size_t first = asked();
        ASSERT_TRUE(testsupport::passIdle(60));
        EXPECT_GE(asked() - first, 2u); // the refresh interval, then twice and four times as long
        EXPECT_LE(asked() - first, 4u);
        EXPECT_EQ(chart->displayedText(), kpPicView::kFailedText);

        // The words told of this stock's answers: the next stock's chart
        // waits for its own.
        page->stepStock(1);
        EXPECT_EQ(chart->displayedText(), kpPicView::kLoadingText);

        server.faults().clear();
        ASSERT_TRUE(testsupport::waitForClient([&] { return chart->displayedText().empty(); }, 70));
        if (kline)
            EXPECT_GT(page->hisController()->hisView()->days(), 0);
        else
            EXPECT_TRUE(cur()->curView()->minsResult() && !cur()->curView()->minsResult()->empty());
        phone->window->setRootViewController(nullptr);
        nav.reset();
        page.reset();
        kpLocalData::clearEntries();
    }
}

// An intraday answer without minutes (before the first trade of the day, or
// a reply whose sets came without rows) left the chart saying
// "正在下载数据..." for as long as the answers came so, where the K-line
// said 暂无数据. Either chart says that its answer held no data while its
// answers come empty, and the data take the words' place when they come.
TEST_F(DetailPageTest, AChartAnsweredWithoutDataSaysSo) {
    struct Case {
        const char* name;
        const char* sfunc;
        bool everySet; // every set without rows, else the minutes' or bars' set only
    };
    const Case cases[] = {{"intraday, no minute yet", "1", false},
                          {"intraday, no rows at all", "1", true},
                          {"K-line, no bar", "22", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool kline = std::string(c.sfunc) == "22";
        const auto answers = *server.handlers().find("31000", c.sfunc);
        server.handlers().set("31000", c.sfunc, [answers, c](const firmsim::Call& call) {
            firmsim::Reply reply = answers(call);
            for (auto& set : reply.sets)
                if (c.everySet || set.info() == "hq.fs" || set.info().find("hq.kx") != std::string::npos)
                    set = firmsim::withoutRows({set}).front();
            return reply;
        });
        open(threeRows(), 0, false);
        if (kline) {
            page->pageControl()->setCurrentPage(kpShowGoodsController::PageKline);
            page->changePage(nullptr);
        }
        kpPicView* chart = kline ? static_cast<kpPicView*>(page->hisController()->hisView())
                                 : static_cast<kpPicView*>(cur()->curView());
        ASSERT_TRUE(testsupport::waitForClient([&] { return chart->displayedText() == kpPicView::kNoDataText; }));
        EXPECT_NE(phone->driver->findByText(kpPicView::kNoDataText), nullptr);
        if (!kline) {
            std::string error;
            const auto shots = std::filesystem::temp_directory_path() / "quorvel-detail-shots";
            std::filesystem::create_directories(shots);
            const std::string name = "detail-intraday-no-minutes-" + std::to_string(&c - cases) + ".png";
            EXPECT_TRUE(phone->driver->renderPng((shots / name).string(), &error)) << error;
        }
        // So while the page goes on asking and the answers come empty.
        const std::size_t asked = server.log().entriesFor("31000", c.sfunc).size();
        ASSERT_TRUE(testsupport::passIdle(30));
        EXPECT_GT(server.log().entriesFor("31000", c.sfunc).size(), asked);
        EXPECT_EQ(chart->displayedText(), kpPicView::kNoDataText);

        server.handlers().set("31000", c.sfunc, answers);
        ASSERT_TRUE(testsupport::waitForClient([&] { return chart->displayedText().empty(); }, 70));
        phone->window->setRootViewController(nullptr);
        nav.reset();
        page.reset();
        kpLocalData::clearEntries();
    }
}

// The chart's question taken and never answered, or the line kept open
// and nothing answered on it: the line goes silent and is made again every
// 15 s, and each time the page asked again with a fresh answer wait, so
// that its chart stayed empty without a word. The chart says so within the
// answer wait, whatever the line does, and the data, when they come, take
// the words' place. An answer held a while is waited for under the
// chart's waiting words, which give way to it.
TEST_F(DetailPageTest, AChartNeverAnsweredEndsInWordsHoweverOftenTheLineIsMadeAgain) {
    struct Case {
        const char* name;
        firmsim::FaultMode mode;
        const char* sfunc; // "": every request
        bool kline;
    };
    const Case cases[] = {{"intraday, never answered", firmsim::FaultMode::NoReply, "1", false},
                          {"K-line, never answered", firmsim::FaultMode::NoReply, "22", true},
                          {"intraday, silent line", firmsim::FaultMode::Silent, "", false},
                          {"K-line, held", firmsim::FaultMode::Delay, "22", true},
                          {"intraday, held", firmsim::FaultMode::Delay, "1", false}};
    auto& loop = foundation::RunLoop::main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool silent = c.mode == firmsim::FaultMode::Silent;
        const bool held = c.mode == firmsim::FaultMode::Delay;
        std::shared_ptr<firmsim::Gate> gate;
        if (held) {
            firmsim::Fault hold(firmsim::FaultMode::Delay);
            gate = std::make_shared<firmsim::Gate>();
            hold.gate = gate;
            server.faults().add({hold, "31000", c.sfunc, 1, false});
        } else {
            server.faults().add({firmsim::Fault(c.mode), silent ? "" : "31000", c.sfunc, -1, false});
        }
        const std::function<bool(const std::string&)> swallowed =
            silent ? [](const std::string&) { return true; }
                   : testsupport::requestsOf(c.kline ? "ZELRequestkline" : "ZELRequestStockFschart");
        open(threeRows(), 0, false);
        if (c.kline) {
            // The intraday answer first: the K-line's question is the one left.
            ASSERT_TRUE(waitIntraday());
            page->pageControl()->setCurrentPage(kpShowGoodsController::PageKline);
            page->changePage(nullptr);
        }
        const double asked = loop.now();
        kpPicView* chart = c.kline ? static_cast<kpPicView*>(page->hisController()->hisView())
                                   : static_cast<kpPicView*>(cur()->curView());
        EXPECT_EQ(chart->displayedText(), kpPicView::kLoadingText);
        auto shown = [&] {
            return c.kline ? page->hisController()->hisView()->days() > 0
                           : cur()->curView()->minsResult() && !cur()->curView()->minsResult()->empty();
        };
        if (held) {
            // Held over most of the answer wait: still waiting, no words.
            EXPECT_FALSE(testsupport::passUntil([&] { return chart->displayedText() != kpPicView::kLoadingText; },
                                                ZELManager::kAnswerSeconds - 3, swallowed));
            gate->open();
            ASSERT_TRUE(testsupport::waitForClient([&] { return chart->displayedText().empty(); }, 10));
            EXPECT_TRUE(shown());
        } else {
            ASSERT_TRUE(testsupport::passUntil([&] { return chart->displayedText() == kpPicView::kFailedText; },
                                               ZELManager::kGiveUpSeconds + 1, swallowed));
            EXPECT_LE(loop.now() - asked, ZELManager::kGiveUpSeconds + 0.5);
            EXPECT_NE(phone->driver->findByText(kpPicView::kFailedText), nullptr);
            EXPECT_FALSE(testsupport::passUntil([&] { return chart->displayedText() != kpPicView::kFailedText; },
                                                30, swallowed));
            // Asked again meanwhile, at the page's own pace, on a line made
            // again (the kit writes no query again past its answer wait; the
            // server logs in its own time).
            EXPECT_TRUE(waitFor([&] {
                std::set<std::uint64_t> lines;
                for (const auto& entry : server.log().entriesFor("31000", c.kline ? "22" : "1"))
                    lines.insert(entry.connection);
                return lines.size() >= 2;
            }));

            // The server answers again (a line it silenced stays silent: the
            // next one is answered).
            server.faults().clear();
            ASSERT_TRUE(testsupport::passUntil([&] { return chart->displayedText().empty(); }, 70,
                                               testsupport::leftOnTheSilencedLine(silent)));
            EXPECT_TRUE(shown());
        }
        server.faults().clear();
        phone->window->setRootViewController(nullptr);
        nav.reset();
        page.reset();
        kpLocalData::clearEntries();
    }
}

// The side panel's 外盘 is the volume bought at the offers and its 内盘 the
// volume sold at the bids, in lots, each read from its own field of the
// server's book row; the demo stock has traded more on one side than on the
// other.
TEST_F(DetailPageTest, TheSidePanelShowsOuterAndInnerVolumeEachFromItsOwnField) {
    open(threeRows(), 0);
    kpQuotePankouView& panel = *cur()->quoteView()->pankouView();
    ASSERT_TRUE(waitFor([&] { return panel.quoteResult() != nullptr; }));
    const firmsim::demo::Security* stock = firmsim::demo::find("600100", 2);
    ASSERT_NE(stock, nullptr);
    const firmsim::demo::Quote quote = firmsim::demo::quoteAt(*stock, firmsim::demo::sessionMinute());
    const std::string outer = FormatBigInteger(quote.outer / 100),
                      inner = FormatBigInteger(quote.inner / 100);
    ASSERT_NE(outer, inner);
    auto shown = [&](const std::string& label) -> std::optional<std::string> {
        for (std::size_t i = 0; i < kpQuotePankouView::rows().size(); ++i)
            if (kpQuotePankouView::rows()[i].label == label) return panel.valueText(i);
        return std::nullopt;
    };
    EXPECT_EQ(shown("外盘"), outer);
    EXPECT_EQ(shown("内盘"), inner);
}

TEST_F(DetailPageTest, AnAnswerForAnotherStockIsDroppedWithoutARefresh) {
    open(threeRows(), 0);
    page->cancelRefresh();
    auto other = ZELRequest_StockFschart::requestWithObserver(page.get(), "002111", 1, 0, 999999999);
    other->subject = "002111.1"; // asked while that stock was shown
    other->response = ZELResponse_StockFschart::make();
    page->responds(*other);
    EXPECT_FALSE(page->isRefreshScheduled());
}

// Stepping on while the new stock's answer was on its way, the title named
// the new stock over the previous one's price, change, minute line and five
// levels (on the K-line page, its header's). They go at the step, as on a
// first open, until the new stock's own answer comes.
TEST_F(DetailPageTest, SteppingClearsThePreviousStocksFiguresUntilItsOwnAnswerComes) {
    struct Case {
        const char* name;
        std::int32_t page;
        const char* sfunc; // the page's request, held by the server
    } cases[] = {{"intraday page", kpShowGoodsController::PageIntraday, "1"},
                 {"K-line page", kpShowGoodsController::PageKline, "22"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kpLocalData::clearEntries();
        open(threeRows(), 0);
        // The K-line page has shown the stock's bars.
        page->pageControl()->setCurrentPage(kpShowGoodsController::PageKline);
        page->changePage(nullptr);
        ASSERT_TRUE(waitFor([&] { return page->hisController()->hisView()->days() > 0; }));
        if (c.page == kpShowGoodsController::PageIntraday) {
            page->pageControl()->setCurrentPage(c.page);
            page->changePage(nullptr);
            ASSERT_TRUE(testsupport::waitForIdle());
        }
        page->cancelRefresh();
        ASSERT_TRUE(testsupport::waitForIdle());
        ASSERT_NE(page->titleQuoteView()->quoteResult(), nullptr);
        ASSERT_TRUE(waitFor([&] { return cur()->quoteView()->quoteResult() != nullptr; }));
        ASSERT_GT(cur()->curView()->getDataSize(), 0);

        auto gate = holdNextReply("31000", c.sfunc);
        const std::size_t before = server.log().entriesFor("31000", c.sfunc).size();
        page->stepStock(1);
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("31000", c.sfunc).size() > before; }));
        phone->driver->renderer().render();
        EXPECT_EQ(page->stock()->strCode, "002111");
        // The header: no price, change or time.
        kpTitleQuoteView& header = *page->titleQuoteView();
        EXPECT_EQ(header.quoteResult(), nullptr);
        EXPECT_FALSE(header.time() && !header.time()->empty());
        // The intraday page: no minute line, no levels, dashes in the panels.
        kpPicCurView& minutes = *cur()->curView();
        EXPECT_EQ(minutes.getDataSize(), 0);
        EXPECT_EQ(minutes.goodsInfo(), nullptr);
        EXPECT_EQ(cur()->quoteView()->quoteResult(), nullptr);
        EXPECT_EQ(cur()->quoteView()->pankouView()->quoteResult(), nullptr);
        EXPECT_EQ(cur()->quoteView()->wudangView()->quoteResult(), nullptr);
        EXPECT_EQ(cur()->wudangView()->quoteResult(), nullptr);
        for (auto* row : phone->driver->findAll<kpQuoteWDCellView>(true))
            EXPECT_EQ(row->quoteResult(), nullptr) << row->rowIndex();
        // The K-line page, current or beside it: no bars of the previous
        // stock.
        EXPECT_EQ(page->hisController()->hisView()->days(), 0);
        if (c.page == kpShowGoodsController::PageKline) {
            std::string error;
            const auto shots = std::filesystem::temp_directory_path() / "quorvel-detail-shots";
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(phone->driver->renderPng((shots / "detail-kline-step-waiting.png").string(), &error))
                << error;
        }

        gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_NE(header.quoteResult(), nullptr);
        if (c.page == kpShowGoodsController::PageIntraday) {
            EXPECT_GT(minutes.getDataSize(), 0);
            EXPECT_NE(cur()->quoteView()->quoteResult(), nullptr);
        } else {
            EXPECT_GT(page->hisController()->hisView()->days(), 0);
        }
        nav.reset();
        page.reset();
        phone->window->setRootViewController(nullptr);
    }
}

TEST_F(DetailPageTest, UpdateTimesShowTheirLastSixDigits) {
    EXPECT_EQ(kpShowGoodsController::timeText(20261212093005), "09:30:05");
    EXPECT_EQ(kpShowGoodsController::timeText(93005), "09:30:05");
    EXPECT_EQ(kpShowGoodsController::timeText(145959), "14:59:59");
}

TEST_F(DetailPageTest, OverlaysToggleReplaceEachOtherAndStayShutForAnIndex) {
    open(threeRows(), 0);
    page->showResearchInfo();
    EXPECT_EQ(page->curControlType(), kpShowGoodsController::OverlayResearch);
    EXPECT_EQ(page->lastTransition(), kpShowGoodsController::Transition::FromRight);
    EXPECT_FALSE(page->popScrollView()->isHidden());
    page->pushGGZDViewController();
    EXPECT_EQ(page->researchOverlay(), nullptr);
    EXPECT_NE(page->diagnosisOverlay(), nullptr);
    EXPECT_EQ(page->curControlType(), kpShowGoodsController::OverlayDiagnosis);
    page->pushGGZDViewController();
    EXPECT_EQ(page->diagnosisOverlay(), nullptr);
    EXPECT_EQ(page->lastTransition(), kpShowGoodsController::Transition::FromLeft);
    EXPECT_TRUE(page->popScrollView()->isHidden());

    page->setStock(stockSelf::stockSelfWithCode("000001", 2, 2, std::string("上证指数")));
    page->showResearchInfo();
    EXPECT_EQ(page->researchOverlay(), nullptr);
    EXPECT_TRUE(page->titleBar()->viewWithTag(kpShowGoodsController::kTitleBuyTag)->isHidden());
}

TEST_F(DetailPageTest, AnOverlaySlidesInFromTheRightAndOutToTheLeft) {
    open(threeRows(), 0);
    ui::Animation::setDrawsMotion(true);
    auto& loop = foundation::RunLoop::main();
    ui::View& pageView = *page->view();
    const gfx::Point rest = pageView.center();
    const double w = pageView.bounds().width();
    ui::TestDriver driver(pageView.window());
    struct Step {
        double startsAt; // where the page view is drawn half-way, in widths from its place
    };
    for (const Step step : {Step{0.5}, Step{-0.5}}) { // opening, then closing
        page->showResearchInfo();
        EXPECT_NE(driver.findByClass("SnapshotView"), nullptr) << "the old look leaves";
        loop.advance(kpShowGoodsController::kOverlayTransitionDuration / 2); // an even pace
        EXPECT_NEAR(ui::Animation::presentation(pageView).center.x, rest.x + step.startsAt * w, 1);
        loop.advance(kpShowGoodsController::kOverlayTransitionDuration / 2 + 0.02);
        EXPECT_EQ(ui::Animation::presentation(pageView).center, rest);
        EXPECT_EQ(driver.findByClass("SnapshotView"), nullptr);
    }
    EXPECT_EQ(page->researchOverlay(), nullptr);
    ui::Animation::setDrawsMotion(false);
}

TEST_F(DetailPageTest, LandscapeMenuItemsSwitchPagesAndWaitForAnOpenSubMenu) {
    open(threeRows(), 0);
    phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    foundation::RunLoop::main().poll();
    auto& bar = *page->verticalBar();
    EXPECT_EQ(bar.nCurrentPage(), 1);
    auto item = [&](const char* name) {
        for (const auto& i : bar.itemsArray())
            if (i.name == name) return i;
        return VerticalBarItem{};
    };
    // The research overlay is open; "K线图" closes it and jumps to page 2.
    page->verticalMenuBar(bar, item("研报"));
    ASSERT_NE(page->researchOverlay(), nullptr);
    page->verticalMenuBar(bar, item("K线图"));
    EXPECT_EQ(page->researchOverlay(), nullptr);
    EXPECT_EQ(page->lastTransition(), kpShowGoodsController::Transition::FromLeft);
    EXPECT_EQ(page->currentPage(), 2);
    EXPECT_EQ(bar.nCurrentPage(), 0);

    // With the period menu open, other items only keep "周期" marked.
    page->verticalMenuBar(bar, item("周期"));
    ASSERT_TRUE(bar.isChildMenu());
    const auto marked = bar.buttonNamed("周期")->currentBackgroundImage();
    for (const char* name : {"指标", "研报", "分时图"}) {
        bar.resetState();
        page->verticalMenuBar(bar, item(name));
        EXPECT_EQ(bar.buttonNamed("周期")->currentBackgroundImage(), marked) << name;
        EXPECT_EQ(page->currentPage(), 2) << name;
        EXPECT_EQ(page->researchOverlay(), nullptr) << name;
    }
    bar.dismiss(false);
    EXPECT_FALSE(bar.isChildMenu());
    page->verticalMenuBar(bar, item("分时图"));
    EXPECT_EQ(page->currentPage(), 1);
}

} // namespace
} // namespace markettest
