// The deal ticks page of the stock page against the demo server.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"
#include "DrawnInk.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/Format.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpTitleQuoteView.h"
#include "market/kpBargainCellView.h"
#include "market/kpBargainController.h"
#include "market/kpDetailSubPages.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "ui/Renderer.h"

namespace markettest {
namespace {

std::shared_ptr<ZELStock> tick(const std::string& time, const std::string& shares) {
    auto r = std::make_shared<ZELStock>();
    r->fields = std::vector<ZELField>{{"fbtm", time}, {"zjcj", "10.50"}, {"cjsl", shares},
                                      {"direct", "1"},  {"tcount", "3"},   {"zrsp", "10.00"}};
    return r;
}

class BargainPageTest : public DetailPageTest {
protected:
    static constexpr std::int64_t kTen = 1796884200 - 16200; // 10:00 GMT+8
    void SetUp() override {
        DetailPageTest::SetUp();
        firmsim::demo::setFixedTime(kTen); // 31 ticks since 09:30
        InstallDetailSubPages();
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        kpDetailPages::shared().bargain = nullptr;
    }
    kpBargainController* ticks() { return dynamic_cast<kpBargainController*>(page->pageController(kpShowGoodsController::PageTicks)); }
    std::vector<firmsim::RequestLog::Entry> tickRequests() { return server.log().entriesFor("31000", "39"); }
    void openTicks() {
        open(threeRows(), 0);
        page->pageControl()->setCurrentPage(kpShowGoodsController::PageTicks);
        page->changePage(nullptr);
        phone->advance(1);
        ASSERT_NE(ticks(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !ticks()->resultArray().empty(); }));
        phone->window->layoutTree();
    }
    void waitRequests(std::size_t n) {
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return tickRequests().size() >= n; }));
    }
};

TEST_F(BargainPageTest, FirstPageOfTwentyTicksFeedsTheQuoteHeader) {
    openTicks();
    auto* p = ticks();
    EXPECT_EQ(p->resultArray().size(), 20u);
    EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), 20);
    const auto first = tickRequests().front().envelope;
    EXPECT_EQ(first.value("code").value_or(""), "600100.2");
    EXPECT_EQ(first.value("count").value_or(""), "20");
    EXPECT_EQ(first.value("offset").value_or(""), "0");
    // Newest first, as HH:MM.
    EXPECT_EQ(p->resultArray()[0]->fields->front().value, "10:00");
    EXPECT_EQ(p->resultArray()[1]->fields->front().value, "09:59");
    ASSERT_NE(page->titleQuoteView()->quoteResult(), nullptr);
    EXPECT_NE(page->titleQuoteView()->quoteResult()->fieldNamed("zjcj"), nullptr);
    // More than 12 rows upright: both page views exist.
    EXPECT_NE(p->refreshHeaderView(), nullptr);
    EXPECT_NE(p->refreshBottomView(), nullptr);
}

TEST_F(BargainPageTest, PagingForwardAndBackAndPastTheLastTick) {
    openTicks();
    auto* p = ticks();
    struct Step {
        bool next;
        int asked;        // the offset requested
        std::size_t rows; // what the list then shows
        int after;        // the offset kept for the next turn
    } steps[] = {
        {true, 20, 11, 20},
        {true, 40, 11, 20}, // nothing past the last tick: back to the last page that had ticks
        {true, 40, 11, 20}, // and the next turn asks the same empty page, not 60
        {false, 0, 20, 0},
        {false, 0, 20, 0},
    };
    std::size_t sent = tickRequests().size();
    for (const auto& s : steps) {
        s.next ? p->next_page() : p->prev_page();
        waitRequests(++sent);
        EXPECT_EQ(tickRequests().back().envelope.value("offset").value_or(""), std::to_string(s.asked));
        EXPECT_TRUE(waitFor([&] { return p->resultArray().size() == s.rows && p->offset() == s.after; }))
            << s.asked << " rows " << p->resultArray().size() << " offset " << p->offset();
        // The table never holds more rows than the list.
        EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), int(p->resultArray().size()));
        EXPECT_EQ(p->pageFlag(), s.next ? 2 : 1);
    }
}

TEST_F(BargainPageTest, PullingUpPastTheEndLoadsTheNextPage) {
    openTicks();
    auto* p = ticks();
    ui::TableView* table = p->tableView();
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    const std::size_t before = tickRequests().size();
    const gfx::Point origin = table->convertPointTo({160, 0}, phone->window.get());
    phone->driver->drag({160, origin.y + 300}, {160, origin.y + 100}, 10);
    EXPECT_TRUE(p->reloading());
    EXPECT_EQ(p->refreshBottomView()->state(), RukRefreshTableHeaderView::Loading);
    EXPECT_EQ(table->contentInset().bottom, 60);
    waitRequests(before + 1);
    EXPECT_EQ(tickRequests().back().envelope.value("offset").value_or(""), "20");
    ASSERT_TRUE(waitFor([&] {
        phone->advance(0.05);
        return !p->reloading();
    }));
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(p->resultArray().size(), 11u);
}

// Pulling up past the last page used to leave the footer loading for good
// and every later refresh asking for the empty page; stepping to the next
// stock then showed the old stock's ticks under the new header.
TEST_F(BargainPageTest, APullPastTheLastPageEndsLoadingAndAStockChangeClearsTheTicks) {
    openTicks();
    auto* p = ticks();
    ui::TableView* table = p->tableView();
    auto pullUp = [&] {
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
        const gfx::Point origin = table->convertPointTo({160, 0}, phone->window.get());
        phone->driver->drag({160, origin.y + 300}, {160, origin.y + 60}, 10);
    };
    const std::size_t before = tickRequests().size();
    pullUp();
    ASSERT_TRUE(p->reloading());
    waitRequests(before + 1);
    ASSERT_TRUE(waitFor([&] {
        phone->advance(0.05);
        return !p->reloading();
    }));
    EXPECT_EQ(p->resultArray().size(), 11u);

    pullUp(); // past the last tick
    ASSERT_TRUE(p->reloading());
    waitRequests(before + 2);
    EXPECT_EQ(tickRequests().back().envelope.value("offset").value_or(""), "40");
    ASSERT_TRUE(waitFor([&] {
        phone->advance(0.05);
        return !p->reloading();
    }));
    EXPECT_EQ(p->refreshBottomView()->state(), RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(p->offset(), 20);
    EXPECT_EQ(p->resultArray().size(), 11u);

    // The next refresh asks for the page on screen.
    p->sendPackage();
    waitRequests(before + 3);
    EXPECT_EQ(tickRequests().back().envelope.value("offset").value_or(""), "20");

    page->stepStock(1);
    EXPECT_EQ(page->stock()->strCode, "002111");
    EXPECT_TRUE(p->resultArray().empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(waitFor([&] { return !p->resultArray().empty(); }));
    EXPECT_EQ(tickRequests().back().envelope.value("code").value_or("").substr(0, 6), "002111");
}

// The late answer of a page left behind used to fill the list, and a page
// that never came left its pull loading for good. A late page is dropped;
// a lost one ends its pull on the page shown, with words over the list.
TEST_F(BargainPageTest, ALatePageIsDroppedAndALostPageEndsItsPullWithWords) {
    openTicks();
    auto* p = ticks();
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    auto gate = holdNextReply("31000", "39");
    std::size_t before = tickRequests().size();
    p->next_page(); // held
    ASSERT_TRUE(waitFor([&] { return tickRequests().size() > before; }));
    p->prev_page();
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().size() == 1; }));
    ASSERT_EQ(p->resultArray().size(), 20u);
    gate->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(p->resultArray().size(), 20u);
    EXPECT_EQ(p->offset(), 0);
    page->cancelRefresh();

    ui::TableView* table = p->tableView();
    // No page, also when the silent line is made again.
    server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "31000", "39", -1, false});
    before = tickRequests().size();
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    const gfx::Point origin = table->convertPointTo({160, 0}, phone->window.get());
    phone->driver->drag({160, origin.y + 300}, {160, origin.y + 100}, 10);
    ASSERT_TRUE(p->reloading());
    ASSERT_TRUE(waitFor([&] { return tickRequests().size() > before; }));
    phone->advance(ZELManager::kGiveUpSeconds);
    ASSERT_TRUE(waitFor([&] {
        phone->advance(0.05);
        return !p->reloading();
    }));
    EXPECT_EQ(p->offset(), 0);
    EXPECT_EQ(p->resultArray().size(), 20u);
    EXPECT_EQ(p->refreshBottomView()->state(), RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(p->failureSign().words(), ZELManager::kGivenUpText);
    // The next answer takes the words away.
    server.faults().clear();
    p->sendPackage();
    ASSERT_TRUE(waitFor([&] { return !p->failureSign().showsWords(); }));
}

// Turned on its side, the ticks page shows the stock's figures beside the
// ticks. A step to the next stock left the figures of the stock before
// there, under the new stock's name, until the new stock's ticks came.
TEST_F(BargainPageTest, AStepInLandscapeLeavesNoFiguresOfTheStockBefore) {
    openTicks();
    auto* p = ticks();
    phone->driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    foundation::RunLoop::main().poll();
    ASSERT_FALSE(p->pankouView()->isHidden());
    ASSERT_TRUE(waitFor([&] { return p->pankouView()->quoteResult() != nullptr; }));
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());

    auto gate = holdNextReply("31000", "39");
    const std::size_t before = tickRequests().size();
    page->stepStock(1);
    ASSERT_TRUE(waitFor([&] { return tickRequests().size() > before; }));
    EXPECT_EQ(p->pankouView()->stock()->strCode, "002111");
    EXPECT_EQ(p->pankouView()->quoteResult(), nullptr);
    EXPECT_EQ(p->pankouView()->valueText(0), std::nullopt);
    phone->window->layoutTree();
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "ticks-landscape-step-waiting.png").string(), &error)) << error;

    gate->open();
    ASSERT_TRUE(waitFor([&] { return p->pankouView()->quoteResult() != nullptr; }));
    EXPECT_NE(p->pankouView()->valueText(0), std::nullopt);
}

TEST_F(BargainPageTest, RepliesWithMidnightTicksAndWithoutTicks) {
    openTicks();
    auto* p = ticks();
    auto reply = [&](std::vector<std::shared_ptr<ZELStock>> rows) {
        auto request = ZELRequest_StockCJMX::requestWithObserver(p, "600100", 2, 20, 0);
        auto answer = ZELResponse_StockCJMX::make();
        answer->fieldArray = std::move(rows);
        request->response = answer;
        p->responds(*request);
    };
    reply({tick("00:00", "100"), tick("00:00", "200"), tick("09:31", "300")});
    ASSERT_EQ(p->resultArray().size(), 2u);
    EXPECT_EQ(p->resultArray()[0]->fieldNamed("cjsl")->value, "200");
    EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), 2);
    reply({});
    EXPECT_EQ(p->resultArray().size(), 2u);
    EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(BargainPageTest, FewTicksMakeNoPageViews) {
    firmsim::demo::setFixedTime(kTen - 19 * 60); // 09:41: twelve ticks
    openTicks();
    EXPECT_EQ(ticks()->resultArray().size(), 12u);
    EXPECT_EQ(ticks()->refreshHeaderView(), nullptr);
    EXPECT_EQ(ticks()->refreshBottomView(), nullptr);
}

TEST(BargainCellTest, BigOrdersAndVolumeTexts) {
    markettest::PhoneWindow phone;
    const std::int64_t limit = Settings().bigDealLimit;
    struct Case {
        std::string shares;
        bool big;
    } cases[] = {{std::to_string(limit), true}, {std::to_string(limit - 1), false}, {"100", false}};
    for (const auto& c : cases) {
        const auto v = kpBargainCellView::volumeOf(tick("09:31", c.shares), limit);
        EXPECT_EQ(v.color, c.big ? kpBargainCellView::bigOrderColor() : MyColor::rgbVolumn()) << c.shares;
    }
    EXPECT_EQ(kpBargainCellView::volumeOf(tick("09:31", "1200"), limit).text, "12");
    const std::string wan = kpBargainCellView::volumeOf(tick("09:31", "123456700"), limit).text;
    EXPECT_NE(wan.find("万"), std::string::npos) << wan;
    EXPECT_NE(wan.find("."), std::string::npos) << wan;
}

// Where ink lies in a drawn tick row, by pixel column.
struct RowInk {
    std::vector<int> top, bottom; // per x; -1 where the column is empty

    static RowInk of(markettest::PhoneWindow& phone, const std::shared_ptr<ZELStock>& tick, bool index) {
        auto cell = ui::View::create<kpBargainCellView>(gfx::Rect{0, 100, 300, 25});
        cell->setBackgroundColor(gfx::Color::black());
        cell->setIsZS(index);
        cell->setDataInfo(tick);
        phone.window->addSubview(cell);
        ui::Renderer renderer(*phone.window);
        renderer.renderAll();
        RowInk ink;
        for (int x = 0; x < 300; ++x) {
            int top = -1, bottom = -1;
            for (int y = 100; y < 125; ++y) {
                const gfx::Color c = renderer.surface().pixelAt({double(x), double(y)});
                if (c.r + c.g + c.b < 0.4) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            ink.top.push_back(top);
            ink.bottom.push_back(bottom);
        }
        cell->removeFromSuperview();
        return ink;
    }
    // The height of the ink between x0 and x1.
    int height(int x0, int x1) const {
        int top = 1000, bottom = -1;
        for (int x = x0; x < x1; ++x)
            if (this->top[std::size_t(x)] >= 0) {
                top = std::min(top, this->top[std::size_t(x)]);
                bottom = std::max(bottom, this->bottom[std::size_t(x)]);
            }
        return bottom < 0 ? 0 : bottom - top + 1;
    }
    // The last column with ink before x, -1 without.
    int lastInkBefore(int x) const {
        int last = x - 1;
        while (last >= 0 && top[std::size_t(last)] < 0) --last;
        return last;
    }
    // The first column with ink from x on.
    int firstInkFrom(int x) const {
        while (x < int(top.size()) && top[std::size_t(x)] < 0) ++x;
        return x;
    }
};

// The price and the trade count used to be drawn in a smaller font than the
// time and the volume. On an index the volume stood right-aligned at four
// fifths of the row; it starts at w/2 + 8, right of the price that ends at
// w/2 + 4.
TEST(BargainCellTest, EveryTextInOneSizeAndAnIndexHasPriceAndVolumeBesideTheMiddle) {
    markettest::PhoneWindow phone;
    auto row = tick("09:31", "1200");
    row->fields->edit(1).value = "10.50";
    row->fields->edit(4).value = "38";
    const RowInk stock = RowInk::of(phone, row, false);
    const int time = stock.height(0, 60);
    ASSERT_GT(time, 5);
    EXPECT_NEAR(stock.height(100, 160), time, 1);  // price, from w/3
    EXPECT_NEAR(stock.height(260, 300), time, 1);  // trades, ending at w
    EXPECT_NEAR(stock.height(180, 226), time, 1);  // volume, ending at 3w/4

    auto big = tick("09:31", "4100");
    big->fields->edit(1).value = "3240.21";
    const RowInk index = RowInk::of(phone, big, true);
    EXPECT_NEAR(index.height(90, 155), time, 1);
    // The price's ink ends by w/2 + 4; the volume's begins just after
    // w/2 + 8 and stays short of the trade count.
    EXPECT_LE(index.lastInkBefore(156), 154);
    const int volumeStart = index.firstInkFrom(156);
    EXPECT_GE(volumeStart, 158);
    EXPECT_LE(volumeStart, 161);
    EXPECT_GT(index.height(158, 200), 5);
    EXPECT_EQ(index.height(230, 240), 0);
}

// A tick the answer marks as a buy carries a red B and one it marks as a
// sell a green S, in the row's direction column: the page's rows, picked by
// the side the demo market traded that minute, read off the drawn row
// against the mark drawn alone where the row puts it.
TEST_F(BargainPageTest, ABuyTickShowsARedBAndASellTickAGreenS) {
    openTicks();
    const firmsim::demo::Security* stock = firmsim::demo::find("600100", 2);
    ASSERT_NE(stock, nullptr);
    // The first row of each side, by the minute of its time.
    std::shared_ptr<ZELStock> bySide[3];
    for (const auto& row : ticks()->resultArray()) {
        const std::string time = row->fields->front().value.value_or("");
        for (int m = 0; m <= firmsim::demo::sessionMinute(); ++m)
            if (foundation::format("%02d:%02d", firmsim::demo::minuteTime(m) / 100,
                                   firmsim::demo::minuteTime(m) % 100) == time) {
                const int side = firmsim::demo::minuteSide(*stock, m);
                if ((side == 1 || side == 2) && !bySide[side]) bySide[side] = row;
            }
    }
    ASSERT_TRUE(bySide[1] && bySide[2]) << "the page shows a buy and a sell";

    const double w = 300, h = 25;
    auto drawn = [&](const std::function<void(gfx::Context&)>& draw) { return drawnOn(w, h, draw); };
    // The direction column, clear of the volume before it and the trade
    // count after it.
    auto directionColumn = [&](const gfx::Surface& surface) { return inkIn(surface, 232, 272, 0, h); };
    struct Case {
        int side;
        const char* mark;
        gfx::Color color;
    } cases[] = {{1, "B", gfx::Color::red()}, {2, "S", gfx::Color::green()}};
    std::vector<std::vector<float>> marks;
    for (const auto& c : cases) {
        auto cell = ui::View::create<kpBargainCellView>(gfx::Rect{0, 0, w, h});
        cell->setDataInfo(bySide[c.side]);
        const auto shown = drawn([&](gfx::Context& ctx) { cell->drawRect(ctx, cell->bounds()); });
        const auto expected = drawn([&](gfx::Context& ctx) {
            GraphicsContextScope scope(ctx);
            DrawTextAt(std::string(c.mark), int(w * 4 / 5), int(h / 2 - 10), 0, c.color, 1);
        });
        marks.push_back(directionColumn(*expected));
        ASSERT_TRUE(std::any_of(marks.back().begin(), marks.back().end(), [](float v) { return v > 0.5f; }));
        EXPECT_TRUE(directionColumn(*shown) == marks.back()) << c.mark;
    }
    EXPECT_TRUE(marks[0] != marks[1]) << "B and S look alike";
}

TEST_F(BargainPageTest, Shot) {
    openTicks();
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "ticks.png").string(), &error)) << error;
}

} // namespace
} // namespace markettest
