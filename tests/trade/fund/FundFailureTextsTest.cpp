// What the fund pages say when a request fails or its result is unknown:
// each list writes a transport failure in its own bracket style, and a
// cancel or order whose reply carries no row says so in words that fit the
// page (a cancel is not an order, and the listed forms' orders are not in
// the open-end fund menu's "当日委托"). A listed form draws no lookup's
// answer for a code that went before it came.
#include <gtest/gtest.h>

#include <functional>

#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/fund/EtfBSCashRGView.h"
#include "trade/fund/EtfBsStockRGView.h"
#include "trade/fund/EtfCancelView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundCancelTableView.h"
#include "trade/fund/FundDTListView.h"
#include "trade/fund/FundQueryViews.h"
#include "trade/fund/InnerFundBSRSGView.h"
#include "trade/fund/InnerFundBSZHView.h"
#include "trade/fund/OfferApplyView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/TestDriver.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Rect kFrame{0, 76, 320, 340};

// Runs the pages on a fake network instead of the simulated counter, because the tests need
// failures and replies without rows at a moment they choose.
class FundFailureTextsTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;

    // The trade data is one object shared by the whole process, so it is reset before the login
    // data goes in and again in TearDown; otherwise accounts or unknown outcomes would leak into
    // other tests.
    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(
            "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111",
            {{"0011223344", "深A", "张明", "001288880001", 0}, {"A112233445", "沪A", "张明", "001288880001", 1}});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }

    // Puts the page in the window, lays it out and returns it in its own type, so callers keep
    // access to that page's fields.
    template <class Page>
    std::shared_ptr<Page> show(std::shared_ptr<Page> page) {
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
};

} // namespace

TEST_F(FundFailureTextsTest, EachListWritesATransportFailureInItsOwnBrackets) {
    struct Case {
        const char* name;
        // A function instead of a finished page, so that each page is built in its own round and
        // not while the table is set up.
        std::function<std::shared_ptr<SMTradeQueryView>()> make;
        const char* shown;
    } cases[] = {
        {"account", [] { return std::make_shared<FundAccountView>(kFrame); }, "网络中断 [4]"},
        {"orders", [] { return std::make_shared<FundOrderView>(kFrame); }, "网络中断 [4]"},
        {"market", [] { return std::make_shared<FundMarketView>(kFrame); }, "网络中断 [4]"},
        {"holdings", [] { return std::make_shared<FundCCView>(kFrame); }, "网络中断 [4]"},
        {"cancel", [] { return std::make_shared<FundCancelTableView>(kFrame); }, "网络中断 [4]"},
        {"plans", [] { return std::make_shared<FundDTListView>(kFrame); }, "网络中断 [4]"},
        {"etf cancel", [] { return std::make_shared<EtfCancelView>(kFrame); }, "网络中断［4］"},
        {"deals", [] { return std::make_shared<FundCJView>(kFrame); }, "网络中断［4］"},
    };
    // Every page sends its list query, gets the same failure, text "网络中断" with code 4, and must
    // show it in its own style: "网络中断 [4]" with a space and plain brackets, or "网络中断［4］" with wide
    // brackets and no space.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = show(c.make());
        modals.clear();
        page->prepareSomething();
        // The failure goes to the page's own query key, so one loop serves pages that ask
        // different things.
        ASSERT_TRUE(net.fail(page->queryKey(), {"网络中断", 4}));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->title(), "错误提示");
        EXPECT_EQ(modals.last()->message(), c.shown);
        // The alert is closed and the page taken out, so the next round starts with neither on the
        // screen.
        modals.press(0);
        page->removeFromSuperview();
    }
}

// A reply that came but names no serial number leaves open whether the cancel went through. The
// page has to say so about the cancel, in its own word, "撤单" or "撤销".
TEST_F(FundFailureTextsTest, ACancelListSpeaksOfACancelWhenItsResultIsUnknown) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<SMTradeQueryView>()> make;
        const char* cancelKey;
        const char* word;
    } cases[] = {
        {"cancel", [] { return std::make_shared<FundCancelTableView>(kFrame); }, "FundRequestCDConfirm", "撤单"},
        {"plans", [] { return std::make_shared<FundDTListView>(kFrame); }, "FundRequestDTCDConfirm", "撤销"},
        {"etf cancel", [] { return std::make_shared<EtfCancelView>(kFrame); }, "CancelConfirm", "撤单"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = show(c.make());
        page->prepareSomething();
        // One record with the columns of all three lists together, so the same reply gives each
        // page a row that can be selected.
        ASSERT_TRUE(net.reply(page->queryKey(),
                              {tradetest::recordSet({"ofname", "ofcode", "sno3", "sysdate", "stkcode", "stkname"},
                                                    {{"演示基金", "990101", "18", "20240108", "510010", "演示"}})}));
        ASSERT_EQ(page->rowCount(), 1);
        modals.clear();
        page->rowSelected(0);
        ASSERT_TRUE(modals.press("确认"));
        // Confirming sent the cancel, so it is now the latest request, and its key is used to
        // answer it.
        const auto* cancel = net.last();
        ASSERT_NE(cancel, nullptr);
        // Columns but no rows: the request itself succeeded, yet there is no sno to report, which
        // is neither a success nor a failure.
        ASSERT_TRUE(net.reply(cancel->key, {tradetest::recordSet({"sno"}, {})}));
        ASSERT_NE(modals.last(), nullptr);
        const std::string text = modals.last()->message();
        EXPECT_TRUE(text.starts_with(std::string(c.word) + "结果未知")) << text;
        // These two phrases belong to the wording for orders; in a cancel they would send the
        // customer looking for the wrong thing.
        EXPECT_EQ(text.find("委托是否已提交"), std::string::npos) << text;
        EXPECT_EQ(text.find("重复委托"), std::string::npos) << text;
        modals.press(0);
        page->removeFromSuperview();
    }
}

// An order reply without rows must point the customer to "委托查询", where these forms' orders are
// listed, and not to the "当日委托" of the other fund menu.
TEST_F(FundFailureTextsTest, AListedFormsUnknownResultPointsToTheOrderQueryItsOrderIsIn) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<SMTradeFunStockBSView>()> make;
    } cases[] = {
        {"purchase", [] { return std::make_shared<InnerFundBSRSGView>(kFrame, 1); }},
        {"tender offer", [] { return std::make_shared<OfferApplyView>(kFrame); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each as in a session of its own: the last case's unknown outcome
        // would have this one ask first.
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        auto form = show(c.make());
        // The fields are set directly, with no lookup answered, as the input check needs no more
        // than code, price and volume to reach the confirmation.
        form->m_stockCodeField().setText("510010");
        form->m_stockPriceField().setText("1.000");
        form->m_stockVolumnField().setText("100");
        modals.clear();
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr);
        // Must hold before button 0 is pressed, since on another alert that press would send no
        // order. The message is printed to show which check got in the way.
        ASSERT_EQ(modals.last()->title(), "委托确认提示") << modals.last()->message();
        ASSERT_TRUE(modals.press(0));
        // The order's reply has its column but no row, so there is no order number to show.
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kOrderKey, {tradetest::recordSet({"ordersno"}, {})}));
        ASSERT_NE(modals.last(), nullptr);
        const std::string text = modals.last()->message();
        EXPECT_TRUE(text.starts_with("委托结果未知")) << text;
        EXPECT_EQ(text.find("当日委托"), std::string::npos) << text;
        EXPECT_NE(text.find("委托查询"), std::string::npos) << text;
        modals.press(0);
        form->removeFromSuperview();
    }
}

// The customer empties the code while its lookup is under way: the answer
// that comes for it later draws nothing, on every listed form. A
// conversion's target is another code: its name comes while it is there.
TEST_F(FundFailureTextsTest, AListedFormDrawsNoAnswerForACodeThatWent) {
    // A full answer, with a name and amounts, so that a form which drew it would show text and
    // fail the empty checks below.
    const auto info = tradetest::recordSet({"market:int", "stkname", "num", "fundavl", "precision:int"},
                                           {{"1", "演示成长基金", "9000", "50000.00", "3"}});
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ListedFundForm>()> make;
    } cases[] = {
        {"purchase", [] { return std::make_shared<InnerFundBSRSGView>(kFrame, 1); }},
        {"conversion", [] { return std::make_shared<InnerFundBSZHView>(kFrame); }},
        {"tender offer", [] { return std::make_shared<OfferApplyView>(kFrame); }},
        {"etf by stock", [] { return std::make_shared<EtfBsStockRGView>(kFrame); }},
        {"etf by cash", [] { return std::make_shared<EtfBSCashRGView>(kFrame); }},
    };
    // Leaving the code field and entering it again empties the code, as a customer's second tap on
    // it does. The check inside makes sure that it really went, since the rest means nothing
    // otherwise.
    auto emptyCode = [](ListedFundForm& form) {
        form.m_stockCodeField().resignFirstResponder();
        form.m_stockCodeField().becomeFirstResponder();
        EXPECT_EQ(form.stockCode(), "");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = show(c.make());
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type("510010"));
        // The lookup must be on its way before the code is emptied; without a pending request the
        // empty labels would prove nothing.
        ASSERT_TRUE(net.isPending(SMTradeFunStockBSView::kStockInfoKey));
        emptyCode(*form);
        // The answer for 510010 arrives when the form has no code any more. Name and maximum must
        // both stay empty.
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, {info}));
        EXPECT_EQ(form->m_stockNameLabel().text(), "");
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "");
        form->removeFromSuperview();
    }

    // The opposite case: the first code's lookup is answered before the target is typed, so the
    // target's own lookup is the one left to wait for.
    auto conversion = show(std::make_shared<InnerFundBSZHView>(kFrame));
    conversion->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("510010"));
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, {info}));
    conversion->inturnofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("510020"));
    ASSERT_TRUE(net.isPending(ListedFundForm::kComponentInfoKey));
    // Empties the first code while the target's lookup is under way; the target field keeps
    // 510020.
    emptyCode(*conversion);
    ASSERT_TRUE(net.reply(ListedFundForm::kComponentInfoKey,
                          {tradetest::recordSet({"stkname"}, {{"演示价值基金"}})}));
    EXPECT_EQ(conversion->inturnofcode().text(), "510020");
    // An answer is judged by the code it was asked for: the target is still there, so its name is
    // drawn although the first code has gone.
    EXPECT_EQ(conversion->inturnofname().text(), "演示价值基金");
}
