// The list-page base: the recipe's titles, hidden fields and side colours,
// paging from the last row's position, and failures that keep the rows.
#include <gtest/gtest.h>

#include "ExamplePages.h"
#include "market/RukRefreshTableHeaderView.h"
#include "quote/RecordSetBuilder.h"
#include "support/PhoneWindow.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"

namespace {

std::shared_ptr<ZELTCRS> ordersSet(int first, int count) {
    std::vector<std::vector<std::string>> rows;
    for (int i = first; i < first + count; ++i)
        rows.push_back({std::to_string(i + 1), "华辰科技", "600100", i % 2 ? "S" : "B", i % 2 ? "卖出" : "买入",
                        "4.53", "100", std::to_string(1000 + i)});
    return tradetest::recordSet({"poststr", "stkname", "stkcode", "bsflag", "~bsflag", "orderprice", "orderqty",
                                 "ordersno"},
                                rows);
}

class SMTradeQueryViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString("fundid=001210018888&trdpwd=111111", {});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }
};

} // namespace

TEST_F(SMTradeQueryViewTest, FullPagesOfferTheNextPageFromTheLastPosition) {
    auto page = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    const auto* first = net.last("QueryRequestWTQuery");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tries, 3u);
    EXPECT_EQ(first->value("poststr"), "");
    EXPECT_EQ(first->value("count"), "20");
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(0, 20)}));
    EXPECT_EQ(page->rowCount(), 20);
    auto& grid = page->grid();
    // The shown fields' descriptions (none in this reply), after the hidden ones went.
    EXPECT_EQ(grid.titleBar().titles(), (std::vector<std::string>(4, "")));
    ASSERT_NE(grid.refreshBottomView(), nullptr);
    EXPECT_FALSE(grid.refreshBottomView()->isHidden());
    EXPECT_EQ(page->lastPoststr(), "20");

    page->queryMoreType(0); // a pull-down asks nothing
    EXPECT_EQ(net.count("QueryRequestWTQuery"), 1u);
    page->queryMoreType(1);
    EXPECT_EQ(net.last("QueryRequestWTQuery")->value("poststr"), "20");
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(20, 7)}));
    EXPECT_EQ(page->rowCount(), 27);
    EXPECT_EQ(grid.rowCount(), 27);
    EXPECT_TRUE(grid.refreshBottomView()->isHidden());
    EXPECT_EQ(page->record(26).at("ordersno"), "1026");
    EXPECT_EQ(page->record(27).size(), 0u);

    // An error set keeps the rows; a new query starts from the top.
    page->queryMoreType(1);
    ASSERT_TRUE(net.replyError("QueryRequestWTQuery", "系统忙"));
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(page->rowCount(), 27);
    page->prepareSomething();
    EXPECT_EQ(net.last("QueryRequestWTQuery")->value("poststr"), "");
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(0, 0)}));
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
}

TEST_F(SMTradeQueryViewTest, CheckMarkedRowsAndTheirRecords) {
    struct CancelList : SMTradeQueryView {
        explicit CancelList(const gfx::Rect& frame) : SMTradeQueryView(frame, "QueryCancelReq", ExampleOrdersQuery::recipe(), 30) {
            setMultiSelect();
            prepareSomething();
        }
        TradeRequestText queryText(bool) override {
            return TradeRequestText().functions(500, 121).session().pair("count", 9999).pair("poststr", "");
        }
    };
    auto page = std::make_shared<CancelList>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    EXPECT_DOUBLE_EQ(page->grid().frame().y(), 30);
    ASSERT_TRUE(net.reply("QueryCancelReq", {ordersSet(0, 230)}));
    page->grid().setFlagAllSelected(true);
    EXPECT_EQ(page->markedRows().size(), 230u);
    page->grid().setFlagAllSelected(false);
    EXPECT_TRUE(page->markedRows().empty());
}

// A set without columns may count a record for each byte that follows its
// count: such records hold no cell, and the list shows no row for them.
TEST_F(SMTradeQueryViewTest, RecordsWithoutCellsGiveNoRows) {
    auto page = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    const auto body = RecordSetBuilder::columnless(1000000, 1000000 + 8);
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    ASSERT_TRUE(sets);
    ASSERT_EQ(sets->front()->rowsAffected(), 1000000);
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", *sets));
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(page->grid().rowCount(), 0);
}
