// The maximum quantity the order forms show: its unit by the security's
// class (a bond counts in 张), and the most a position of one share lets
// the sell form sell.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/stock/NewSharesList.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/StockBSView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Label.h"

#include <functional>

namespace {

class MaximumQuantityTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;
    const gfx::Rect frame{0, 46, 320, 370};

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(
            "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111",
            {{"0011223344", "深A", "张明", "001288880001", 0},
             {"A112233445", "沪A", "张明", "001288880001", 1}});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }

    template <typename Form>
    std::shared_ptr<Form> show(std::shared_ptr<Form> form) {
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    // The counter's stock information: the most it lets the customer buy
    // or sell is `num`.
    static std::shared_ptr<ZELTCRS> info(int classid, const std::string& num = "9500") {
        return tradetest::recordSet(
            {"market:int", "classid:int", "stkname", "price", "num", "fundavl", "precision:int"},
            {{"1", std::to_string(classid), "沪市证券", "10.50", num, "100000.00", "2"}});
    }
};

} // namespace

// Class ids 104 to 107 are bonds, counted in 张; those beside them are not.
// On the buy and sell forms and on the new-share form, the maximum the
// stock information gives reads in the class's unit.
TEST_F(MaximumQuantityTest, TheMaximumReadsInTheUnitOfTheSecuritysClass) {
    const std::pair<int, const char*> classes[] = {{103, "股"}, {104, "张"}, {107, "张"}, {108, "股"}};
    const std::pair<const char*, std::function<std::string(int)>> forms[] = {
        {"buy form",
         [&](int classid) {
             auto form = show(std::make_shared<StockBSView>(frame, 0));
             form->setStockCode("600100");
             EXPECT_TRUE(net.reply(StockBSView::kStockInfoKey, {info(classid)}));
             return form->m_maxVolumnLabel().text();
         }},
        {"sell form",
         [&](int classid) {
             auto form = show(std::make_shared<StockBSView>(frame, 1));
             form->setStockCode("600100");
             EXPECT_TRUE(net.reply(StockBSView::kStockInfoKey, {info(classid)}));
             return form->m_maxVolumnLabel().text();
         }},
        {"new-share form",
         [&](int classid) {
             auto form = show(std::make_shared<NewSharesPurchaseView>(frame));
             form->prepareSomething();
             EXPECT_TRUE(net.reply(
                 NewSharesList::kKey,
                 {tradetest::recordSet({"ZQDM", "ZQMC", "SGJG"}, {{"780100", "沪新股", "10.50"}})}));
             EXPECT_TRUE(net.reply(NewSharesPurchaseView::kStockInfoKey, {info(classid)}));
             return form->maxLabel().text();
         }},
    };
    for (const auto& [name, maximum] : forms) {
        for (const auto& [classid, unit] : classes) {
            SCOPED_TRACE(std::string(name) + ", class " + std::to_string(classid));
            EXPECT_EQ(maximum(classid), std::string("9500 ") + unit);
            net.clear();
            modals.closeAll();
        }
    }
}

// The sell form opened from a position (the positions page, the picker)
// shows the position's available quantity as the most it can sell, one
// share too, when the stock information comes and when the counter's most
// for another account comes first; a position of none shows the counter's.
TEST_F(MaximumQuantityTest, ASellFormOpenedFromAPositionOfOneShareSellsOne) {
    const std::pair<const char*, const char*> positions[] = {{"1", "1 股"}, {"0", "1000 股"}};
    for (const auto& [held, shown] : positions) {
        SCOPED_TRACE(std::string("holding ") + held);
        auto form = show(std::make_shared<StockBSView>(frame, 1));
        form->setStockCode("600100", "A112233445", held);
        ASSERT_TRUE(net.reply(StockBSView::kStockInfoKey, {info(0, "1000")}));
        EXPECT_EQ(form->m_maxVolumnLabel().text(), shown) << "with the stock information";

        form->setStockCode("600100", "A112233445", held);
        form->showAccountList();
        ASSERT_TRUE(modals.choose(1)); // the position's account, before the information comes
        ASSERT_TRUE(net.reply(StockBSView::kMaxSellKey, {tradetest::recordSet({"maxstkqty"}, {{"1000"}})}));
        EXPECT_EQ(form->m_maxVolumnLabel().text(), shown) << "with the counter's most for the account";
        form->removeFromSuperview();
        net.clear();
        modals.closeAll();
    }
}
