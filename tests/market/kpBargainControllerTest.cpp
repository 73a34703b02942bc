// The deal ticks page of the stock page against the demo server.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"

#include <filesystem>

#include "market/RukRefreshTableHeaderView.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpTitleQuoteView.h"
#include "market/kpBargainCellView.h"
#include "market/kpBargainController.h"
#include "market/kpDetailSubPages.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"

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
        int offset;
        std::size_t rows; // what the list then shows
    } steps[] = {{true, 20, 11}, {true, 40, 11}, {false, 20, 11}, {false, 0, 20}, {false, 0, 20}};
    std::size_t sent = tickRequests().size();
    for (const auto& s : steps) {
        s.next ? p->next_page() : p->prev_page();
        waitRequests(++sent);
        EXPECT_EQ(tickRequests().back().envelope.value("offset").value_or(""), std::to_string(s.offset));
        EXPECT_TRUE(waitFor([&] { return p->resultArray().size() == s.rows; })) << s.offset;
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
        const auto v = kpBargainCellView::volumeOf(*tick("09:31", c.shares), limit);
        EXPECT_EQ(v.color, c.big ? kpBargainCellView::bigOrderColor() : MyColor::rgbVolumn()) << c.shares;
    }
    EXPECT_EQ(kpBargainCellView::volumeOf(*tick("09:31", "1200"), limit).text, "12");
    const std::string wan = kpBargainCellView::volumeOf(*tick("09:31", "123456700"), limit).text;
    EXPECT_NE(wan.find("万"), std::string::npos) << wan;
    EXPECT_NE(wan.find("."), std::string::npos) << wan;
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
