// The credit order forms beside the ordinary one: on a reverse repo
// (class id 106) the ordinary form words it as financing and short
// selling, the credit forms keep their buy and sell words (on a credit
// account those words name borrowing) and only the unit turns to "张"; the
// credit forms take no risk tip and tell no lookup's failure; the
// collateral forms name the order-type row anew with the first stock
// information. On every order form of both accounts the quote panel shows
// only the stock in the code field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/margin/SMSellStockRefundView.h"
#include "trade/margin/SMStockBSView.h"
#include "trade/margin/SMStockRZBSView.h"
#include "trade/margin/SMStockRefundView.h"
#include "trade/margin/SMStockTransView.h"
#include "trade/margin/SMStockXQView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Label.h"
#include "ui/TestDriver.h"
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

// A stock's information whose third set announces a risk tip to consent to.
ZELTCRS::List infoWithTip() {
    auto info = tradetest::recordSet({"market:int", "classid:int", "stkname", "price", "num", "fundavl", "precision:int"},
                                     {{"1", "0", "江临银行", "10.50", "9500", "100000.00", "2"}});
    auto levels = tradetest::recordSet({"bj1", "bl1", "sj1", "sl1", "code", "exchid:int"},
                                       {{"10.49", "120", "10.51", "300", "600114", "2"}});
    auto tip = tradetest::recordSet({"tiptype:int", "tips"}, {{"1", "该股票已被实施风险警示，请谨慎交易。"}});
    return {info, levels, tip};
}

// The forms of the table below: the ordinary buy form and the two credit buy
// forms that borrow nothing and borrow money.
enum class Kind { Ordinary, Collateral, Financing };

std::shared_ptr<StockBSView> make(Kind kind, int type) {
    const gfx::Rect frame{0, 46, 320, 370};
    switch (kind) {
    case Kind::Ordinary: return std::make_shared<StockBSView>(frame, type);
    case Kind::Collateral: return std::make_shared<SMStockBSView>(frame, type);
    case Kind::Financing: return std::make_shared<SMStockRZBSView>(frame, type);
    }
    return nullptr;
}

const char* nameOf(Kind kind) {
    return kind == Kind::Ordinary ? "ordinary" : kind == Kind::Collateral ? "collateral" : "financing";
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

    std::shared_ptr<StockBSView> open(Kind kind, int type = 0) {
        auto form = make(kind, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    void typeCode(StockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        EXPECT_TRUE(phone.driver->type(code));
    }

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

// Only the ordinary buy form reads the tip set of the stock information and
// sends the customer's consent with the order; the credit forms ignore the
// set, show nothing and send no marktype.
TEST_F(SMStockBSViewTest, OnlyTheOrdinaryBuyFormTakesARiskTip) {
    struct Case {
        Kind kind;
        const char* confirm;
        bool tip;
    };
    for (const Case& c : {Case{Kind::Ordinary, "买入", true}, Case{Kind::Collateral, "买入", false},
                          Case{Kind::Financing, "融资买入", false}}) {
        SCOPED_TRACE(nameOf(c.kind));
        modals.clear();
        auto form = open(c.kind);
        typeCode(*form, "600114");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, infoWithTip()));
        EXPECT_EQ(form->m_stockNameLabel().text(), "江临银行");
        if (c.tip) {
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), "该股票已被实施风险警示，请谨慎交易。");
            ASSERT_TRUE(modals.press("确定"));
        } else {
            EXPECT_EQ(modals.last(), nullptr) << modals.last()->message();
        }
        form->m_stockVolumnField().setText("100");
        form->verifyInput();
        ASSERT_TRUE(modals.press(c.confirm));
        const auto* order = net.last(SMTradeFunStockBSView::kOrderKey);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->value("marktype"), c.tip ? std::optional<std::string>("1") : std::nullopt);
        form->removeFromSuperview();
    }
}

// A lookup that fails in transport is told on the ordinary form and passes
// in silence on the credit forms; their order's own failure is still told.
TEST_F(SMStockBSViewTest, TheCreditFormsTellOnlyTheOrdersFailure) {
    for (Kind kind : {Kind::Ordinary, Kind::Collateral, Kind::Financing}) {
        SCOPED_TRACE(nameOf(kind));
        modals.clear();
        // The last form's lost order would make this one ask first.
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        auto form = open(kind);
        typeCode(*form, "600114");
        ASSERT_TRUE(net.fail(SMTradeFunStockBSView::kStockInfoKey, {"网络中断", 4}));
        if (kind == Kind::Ordinary) {
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), "网络中断 [4]");
            form->removeFromSuperview();
            continue;
        }
        EXPECT_EQ(modals.last(), nullptr) << modals.last()->message();
        // The maximum at a new price fails the same quiet way.
        form->m_stockPriceField().setText("10.50");
        form->SendQueryMaxVolumn("10.50");
        ASSERT_TRUE(net.fail(SMTradeFunStockBSView::kPriceInfoKey, {"网络中断", 4}));
        EXPECT_EQ(modals.last(), nullptr) << modals.last()->message();

        form->m_stockVolumnField().setText("100");
        form->verifyInput();
        ASSERT_TRUE(modals.press(kind == Kind::Collateral ? "买入" : "融资买入"));
        ASSERT_TRUE(net.fail(SMTradeFunStockBSView::kOrderKey, {"网络中断", 4}));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->title(), "错误提示");
        form->removeFromSuperview();
    }
}

// The collateral forms' order-type row reads "委托类型:" until the first stock
// information and "报价方式:" from then on, a reset included; the financing
// form keeps "委托类型:".
TEST_F(SMStockBSViewTest, TheCollateralFormsNameTheOrderTypeRowAnewWithTheFirstQuote) {
    struct Case {
        Kind kind;
        int type;
        const char* after;
    };
    for (const Case& c : {Case{Kind::Collateral, 0, "报价方式:"}, Case{Kind::Collateral, 1, "报价方式:"},
                          Case{Kind::Financing, 0, "委托类型:"}}) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + std::to_string(c.type));
        auto form = open(c.kind, c.type);
        auto shownLabel = [&](const std::string& text) {
            phone.window->layoutIfNeeded();
            return phone.driver->findByText(text) != nullptr;
        };
        EXPECT_EQ(form->m_fieldNames()[3], "委托类型:");
        EXPECT_TRUE(shownLabel("委托类型:"));
        EXPECT_FALSE(shownLabel("报价方式:"));
        typeCode(*form, "600114");
        // A lookup that brings nothing leaves the row as it was.
        ASSERT_TRUE(net.replyError(SMTradeFunStockBSView::kStockInfoKey, "证券代码不存在"));
        EXPECT_EQ(form->m_fieldNames()[3], "委托类型:");
        form->sendQueryTradeInfo();
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, infoWithTip()));
        EXPECT_EQ(form->m_fieldNames()[3], c.after);
        EXPECT_TRUE(shownLabel(c.after));
        form->clearData();
        EXPECT_EQ(form->m_fieldNames()[3], c.after);
        EXPECT_TRUE(shownLabel(c.after));
        form->removeFromSuperview();
    }
}

// ---- The quote panel beside the order forms of both accounts shows only the
// stock in the code field: a placed order that empties the code takes the
// stock's price and five levels with it, a code edit takes them away until
// the new stock's answer comes, and an answer for a code no longer in the
// field is not drawn.

namespace {

// A stock's information with its quote set, figures that no other text of
// the form carries.
ZELTCRS::List quoteOf(const std::string& code, const std::string& name, const std::string& bid) {
    auto info = tradetest::recordSet(
        {"market:int", "classid:int", "stkname", "price", "zrsp", "zdbz:int", "zdf", "zt", "dt", "num",
         "fundavl", "stkremain", "precision:int"},
        {{"1", "0", name, "18.37", "18.05", "1", "0.32", "19.86", "16.25", "5400", "100000.00", "500", "2"}});
    auto levels =
        tradetest::recordSet({"bj1", "bl1", "bj2", "bl2", "sj1", "sl1", "sj2", "sl2", "code", "exchid:int"},
                             {{bid, "731", "18.31", "642", "18.41", "853", "18.47", "964", code, "2"}});
    return {info, levels};
}

struct Form {
    const char* name;
    std::function<std::shared_ptr<StockBSView>(const gfx::Rect&)> make;
};

const Form kForms[] = {
    {"ordinary buy", [](const gfx::Rect& f) { return std::make_shared<StockBSView>(f, 0); }},
    {"ordinary sell", [](const gfx::Rect& f) { return std::make_shared<StockBSView>(f, 1); }},
    {"collateral buy", [](const gfx::Rect& f) { return std::make_shared<SMStockBSView>(f, 0); }},
    {"collateral sell", [](const gfx::Rect& f) { return std::make_shared<SMStockBSView>(f, 1); }},
    {"financing buy", [](const gfx::Rect& f) { return std::make_shared<SMStockRZBSView>(f, 0); }},
    {"short sell", [](const gfx::Rect& f) { return std::make_shared<SMStockRZBSView>(f, 1); }},
    {"buy to return", [](const gfx::Rect& f) { return std::make_shared<SMStockRefundView>(f, 0); }},
    {"return in kind", [](const gfx::Rect& f) { return std::make_shared<SMStockRefundView>(f, 1); }},
    {"sell to repay", [](const gfx::Rect& f) { return std::make_shared<SMSellStockRefundView>(f, 1); }},
};

class OrderFormQuotePanelTest : public SMStockBSViewTest {
protected:
    std::shared_ptr<StockBSView> openForm(const Form& form) {
        auto page = form.make({0, 46, 320, 370});
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
    // Every figure the panel shows: header values, level prices and volumes.
    static std::vector<std::string> panelFigures(const KTUIStockbsOrderView& panel) {
        std::vector<std::string> shown;
        for (int h = 0; h < 3; ++h)
            if (!panel.headerValue(h).empty()) shown.push_back(panel.headerValue(h));
        for (int r = 0; r < panel.levelCount(); ++r)
            for (const std::string& text : {panel.levelPrice(r), panel.levelVolume(r)})
                if (!text.empty()) shown.push_back(text);
        return shown;
    }
    // Whether the window draws the text anywhere.
    bool onScreen(const std::string& text) {
        phone.window->layoutIfNeeded();
        return phone.driver->findByText(text) != nullptr;
    }
    // The stock shown in full: its name in the row, its figures in the panel.
    void expectShown(StockBSView& form, const std::string& name, const std::string& bid) {
        EXPECT_EQ(form.m_stockNameLabel().text(), name);
        EXPECT_FALSE(panelFigures(*form.stockbsOrderView()).empty());
        EXPECT_TRUE(onScreen(bid));
    }
    // Nothing of the stock is left: no name, no panel figure, no bid drawn.
    void expectNothingOf(StockBSView& form, const std::string& bid) {
        EXPECT_EQ(form.m_stockNameLabel().text(), "");
        EXPECT_EQ(panelFigures(*form.stockbsOrderView()), std::vector<std::string>{});
        EXPECT_FALSE(onScreen(bid));
        EXPECT_FALSE(onScreen("19.86")); // the upper limit in the header
    }
};

} // namespace

TEST_F(OrderFormQuotePanelTest, APlacedOrderTakesTheOldStocksQuoteAwayOnEveryForm) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        modals.clear();
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        auto form = openForm(f);
        typeCode(*form, "600114");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, quoteOf("600114", "江临银行", "18.29")));
        expectShown(*form, "江临银行", "18.29");

        form->m_stockVolumnField().setText("100");
        form->verifyInput();
        ASSERT_TRUE(modals.press(0)) << (modals.last() ? modals.last()->message() : "no confirmation");
        ASSERT_TRUE(
            net.reply(SMTradeFunStockBSView::kOrderKey, {tradetest::recordSet({"ordersno"}, {{"1037"}})}));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_NE(modals.last()->message().find("1037"), std::string::npos);
        EXPECT_EQ(form->stockCode(), "");
        expectNothingOf(*form, "18.29");
        if (std::string(f.name) == "collateral buy") {
            EXPECT_TRUE(phone.driver->renderPng(
                (std::filesystem::temp_directory_path() / "qv-credit-buy-after-order.png").string()));
        }
        form->removeFromSuperview();
    }
}

TEST_F(OrderFormQuotePanelTest, ACodeEditTakesTheQuoteAwayAndALateAnswerIsNotDrawn) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        auto form = openForm(f);
        typeCode(*form, "600114");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, quoteOf("600114", "江临银行", "18.29")));
        expectShown(*form, "江临银行", "18.29");

        // The customer starts another code: the field empties, and so does
        // what was shown of the last stock.
        form->m_stockCodeField().resignFirstResponder();
        typeCode(*form, "600100");
        EXPECT_EQ(form->stockCode(), "600100");
        expectNothingOf(*form, "18.29");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, quoteOf("600100", "华辰科技", "4.58")));
        expectShown(*form, "华辰科技", "4.58");

        // An answer asked for a code that went before it came draws nothing:
        // the stock information ...
        form->m_stockCodeField().resignFirstResponder();
        typeCode(*form, "600114");
        form->m_stockCodeField().resignFirstResponder();
        form->m_stockCodeField().becomeFirstResponder();
        EXPECT_EQ(form->stockCode(), "");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, quoteOf("600114", "江临银行", "18.29")));
        expectNothingOf(*form, "18.29");

        // ... and the panel's own quote, asked by a tap on it.
        typeCode(*form, "600100");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, quoteOf("600100", "华辰科技", "4.58")));
        form->stockbsOrderView()->viewClicked();
        ASSERT_TRUE(net.isPending(KTUIStockbsOrderView::kRequestKey));
        form->m_stockCodeField().resignFirstResponder();
        form->m_stockCodeField().becomeFirstResponder();
        const auto lateQuote =
            tradetest::recordSet({"classid:int", "precision:int", "price", "zt", "dt", "bj1", "bl1"},
                                 {{"0", "2", "4.60", "5.06", "4.14", "4.58", "120"}});
        ASSERT_TRUE(net.reply(KTUIStockbsOrderView::kRequestKey, {lateQuote}));
        expectNothingOf(*form, "4.58");
        form->removeFromSuperview();
    }
}

// The quantity a form asks for its code (the warrants held on the exercise
// form, the shares that can move on the transfer form) is not drawn when
// the code went before it came.
TEST_F(SMStockBSViewTest, AQuantityAskedForACodeThatWentIsNotDrawn) {
    const gfx::Rect frame{0, 46, 320, 370};
    // The form on screen with the code typed, its information answered.
    auto withCode = [&](std::shared_ptr<StockBSView> form, const std::string& code, const char* infoKey,
                        const ZELTCRS::List& info) {
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        typeCode(*form, code);
        EXPECT_TRUE(net.reply(infoKey, info));
        return form;
    };
    auto emptyCode = [&](StockBSView& form) {
        form.m_stockCodeField().resignFirstResponder();
        form.m_stockCodeField().becomeFirstResponder();
        EXPECT_EQ(form.stockCode(), "");
    };
    {
        SCOPED_TRACE("warrant exercise");
        auto form = withCode(std::make_shared<SMStockXQView>(frame, 0), "582114", SMStockXQView::kWarrantInfoKey,
                             {tradetest::recordSet({"warrantcode", "exerprice", "market:int"},
                                                   {{"580114", "16.800", "1"}})});
        ASSERT_TRUE(net.isPending(SMStockXQView::kHeldWarrantsKey));
        emptyCode(*form);
        ASSERT_TRUE(net.reply(SMStockXQView::kHeldWarrantsKey,
                              {tradetest::recordSet({"stkcode", "stkavl"}, {{"580114", "5000"}})}));
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "");
        form->removeFromSuperview();
    }
    {
        SCOPED_TRACE("collateral transfer");
        auto transfer = std::make_shared<SMStockTransView>(frame, 0);
        auto form = withCode(transfer, "600114", SMStockTransView::kTransStockInfoKey,
                             {tradetest::recordSet({"market:int", "classid:int", "stkname", "num", "precision:int"},
                                                   {{"1", "0", "江临银行", "700", "2"}})});
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "700股");
        transfer->chooseDirection(1);
        ASSERT_TRUE(net.isPending(SMStockTransView::kTransMaxKey));
        emptyCode(*form);
        ASSERT_TRUE(net.reply(SMStockTransView::kTransMaxKey, {tradetest::recordSet({"maxstkqty"}, {{"300"}})}));
        EXPECT_EQ(form->m_maxVolumnLabel().text(), "");
        form->removeFromSuperview();
    }
}
