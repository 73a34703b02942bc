// The collateral buy and sell forms on a reverse repo (class id 106): the
// ordinary account's form words it as financing and short selling, the
// credit forms keep their buy and sell words (on a credit account those
// words name borrowing) and only the unit turns to "张".
#include <gtest/gtest.h>

#include <filesystem>

#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/margin/SMStockBSView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

ZELTCRS::List repoInfo() {
    auto info = tradetest::recordSet(
        {"market:int", "classid:int", "stkname", "code", "exchid:int", "price", "zrsp", "zdbz:int", "zdf", "zt", "dt",
         "num", "fundavl", "precision:int"},
        {{"1", "106", "GC001", "204001", "2", "2.150", "2.100", "1", "0.050", "0", "0", "900", "100000.00", "3"}});
    auto levels = tradetest::recordSet({"bj1", "bl1", "sj1", "sl1"}, {{"2.145", "1200", "2.155", "800"}});
    return {info, levels};
}

class SMStockBSViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(
            "fundid=003010028888&custid=003088880002&orgid=0008&logintype=0&trdpwd=111111",
            {{"E055667788", "沪A", "李华", "003088880002", 1}});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }

    // Opens the form, puts the repo in and fills a quantity.
    template <class Form>
    std::shared_ptr<Form> formOnRepo(int type) {
        auto form = std::make_shared<Form>(gfx::Rect{0, 46, 320, 370}, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        form->m_stockCodeField().becomeFirstResponder();
        EXPECT_TRUE(phone.driver->type("204001"));
        EXPECT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, repoInfo()));
        form->m_stockVolumnField().setText("100");
        return form;
    }
};

} // namespace

TEST_F(SMStockBSViewTest, ARepoKeepsTheBuyAndSellWordsOnTheCreditForms) {
    struct Case {
        bool credit;
        int type;
        const char* priceLabel;
        const char* maxLabel;
        const char* confirmStart;
        const char* confirmEnd;
        const char* button;
    } cases[] = {
        {false, 0, "融资价格:", "最大可融:", "操作类别:融资\n", "是否确认以上融资委托?", "融资"},
        {false, 1, "融券价格:", "最大可融:", "操作类别:融券\n", "是否确认以上融券委托?", "融券"},
        {true, 0, "买入价格:", "最大可买:", "操作类别:买入委托\n", "是否确认以上买入委托?", "买入"},
        {true, 1, "卖出价格:", "最大可卖:", "操作类别:卖出委托\n", "是否确认以上卖出委托?", "卖出"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.credit ? "credit " : "ordinary ") + std::to_string(c.type));
        modals.clear();
        std::shared_ptr<StockBSView> form =
            c.credit ? std::shared_ptr<StockBSView>(formOnRepo<SMStockBSView>(c.type)) : formOnRepo<StockBSView>(c.type);
        const auto& labels = form->m_fieldNames();
        EXPECT_EQ(labels[4], c.priceLabel);
        EXPECT_EQ(labels[c.type == 0 ? 6 : 5], c.maxLabel);
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "900 张");
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr);
        const std::string message = modals.last()->message();
        EXPECT_TRUE(message.starts_with(c.confirmStart)) << message;
        EXPECT_TRUE(message.ends_with(c.confirmEnd)) << message;
        EXPECT_EQ(modals.last()->buttons().front(), c.button);
        if (c.credit && c.type == 0) {
            phone.window->layoutIfNeeded();
            EXPECT_TRUE(phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-margin-repo-buy.png").string()));
        }
        form->removeFromSuperview();
    }
}

TEST_F(SMStockBSViewTest, ACreditBuyOfARepoSendsTheCollateralOrderItConfirmed) {
    auto form = formOnRepo<SMStockBSView>(0);
    form->verifyInput();
    ASSERT_TRUE(modals.press("买入"));
    const auto* order = net.last(SMTradeFunStockBSView::kOrderKey);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->value("creditflag"), "6");
    EXPECT_EQ(order->value("bsflag"), "B");
    EXPECT_EQ(order->value("price"), "2.150");
}
