// ETF offline subscriptions on the demo counter: by cash, by component
// stocks of the ETF's market and of the other market, and their cancel.
#include "FundOnFirmsim.h"

#include "trade/fund/EtfBSCashRGView.h"
#include "trade/fund/EtfBSMutilMarketStockRGView.h"
#include "trade/fund/EtfBsStockRGView.h"
#include "trade/fund/EtfCancelView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// The expectations tie this account to the ETF, whose orders go out with market 1, and kShenzhen
// to the component 002111, whose secumarket is 0.
constexpr const char* kShanghai = "A112233445";
constexpr const char* kShenzhen = "0011223344";

// Drives the ETF forms the way a user does, by typing into fields and answering modals, then
// compares what was sent to the counter with what the counter's books hold. Helpers take the base
// form type where they can, so the cash, stock and cross-market forms share them.
class EtfFormsTest : public FundOnFirmsimTest {
protected:
    // The form joins the window before anything is typed, because the driver types into whichever
    // field has focus. Layout is forced here, so the form is laid out before the first step or
    // screenshot.
    template <class Form>
    std::shared_ptr<Form> open() {
        auto form = std::make_shared<Form>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    std::string verify(SMTradeFunStockBSView& form) {
        modals.clear();
        form.verifyInput();
        const std::string message = modals.last() ? modals.last()->message() : "<none>";
        // A refused check is closed; a confirmation stays for the test to answer.
        if (modals.last() && modals.last()->title() == "温馨提示") modals.press(0);
        return message;
    }
    // Typing, not setText, is what sets off the lookup, and the name label filling in shows that
    // the reply has arrived. A name left from an earlier lookup would end the wait at once, so
    // start with an empty label.
    bool lookUp(SMTradeFunStockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        return phone.driver->type(code) && waitFor([&] { return !form.m_stockNameLabel().text().empty(); });
    }
    // Waits for the maximum quantity rather than the component's name, so both can be checked
    // afterwards. The ETF has to be looked up first, as in the tests below.
    bool typeComponent(EtfBsStockRGView& form, const std::string& code) {
        form.inturnofcode().becomeFirstResponder();
        return phone.driver->type(code) && waitFor([&] { return !form.m_maxVolumnLabel().text().empty(); });
    }
    // Reads the first customer's position inside books->with. A missing position gives -1, so it
    // cannot be mistaken for a holding with nothing available.
    std::int64_t available(const std::string& secuid, const std::string& code) {
        return books->with([&](firmsim::counter::Counter& c) {
            auto* p = c.customers().front().position(secuid, code);
            return p ? p->available : -1;
        });
    }
    // Subscribes 100 units of 510010 with the form and closes the result.
    void subscribe(SMTradeFunStockBSView& form, const std::string& result) {
        // The ETF, and for a stock form the component, must already be looked up. A failed ASSERT
        // here leaves only this helper; the calling test goes on.
        form.m_stockVolumnField().setText("100");
        form.verifyInput();
        ASSERT_TRUE(modals.press("认购"));
        ASSERT_TRUE(waitForAlert(result));
        modals.press(0);
    }
};

// The expected messages show the order of the checks: ETF code first, then the component on the
// stock form, the quantity last. An empty code and a short one get different messages: "51001" has
// five characters and is refused as wrong, while "510010" passes on to the next check.
TEST_F(EtfFormsTest, TheFormsCheckTheirCodesAndQuantity) {
    auto cash = open<EtfBSCashRGView>();
    auto stock = open<EtfBsStockRGView>();
    struct Case {
        SMTradeFunStockBSView* form;
        const char* etf;
        const char* component;
        const char* problem;
    } cases[] = {
        {cash.get(), "", "", "请输入ETF 代码"},
        {cash.get(), "51001", "", "输入的ETF 代码有误"},
        {cash.get(), "510010", "", "请输入认购份额"},
        {stock.get(), "", "", "请输入ETF 代码"},
        {stock.get(), "510010", "", "请输入成分股代码"},
        {stock.get(), "510010", "60010", "输入的成分股代码有误"},
        {stock.get(), "510010", "600100", "请输入认购数量"},
    };
    for (const auto& c : cases) {
        c.form->m_stockCodeField().setText(c.etf);
        // Set for the cash cases too, where it has no effect on the form being checked, because
        // the component field belongs to the other form.
        stock->inturnofcode().setText(c.component);
        EXPECT_EQ(verify(*c.form), c.problem);
        modals.press(0);
    }
    // None of the refused inputs may have reached the counter as an order.
    EXPECT_EQ(sentCount("500", "220"), 0u);
}

// Follows one cash subscription from the typed code to the order and on to the cleared form.
TEST_F(EtfFormsTest, ACashSubscriptionHoldsTheCash) {
    auto form = open<EtfBSCashRGView>();
    EXPECT_EQ(form->m_fieldNames()[4], "认购上限:");
    ASSERT_TRUE(lookUp(*form, "510010"));
    EXPECT_EQ(sent("500", "4", "bsflag"), "0K");
    EXPECT_EQ(form->getSelectedAccountName(), kShanghai);
    EXPECT_EQ(form->m_canUseMoneyLabel().text(), "100000.00");
    EXPECT_FALSE(form->m_maxVolumnLabel().text().empty());
    form->m_stockVolumnField().setText("1000");
    shot("etf-cash-subscription");
    // verify closes only modals titled 温馨提示, so this confirmation is still open for the press that
    // follows.
    EXPECT_EQ(verify(*form), std::string("操作类别:网下现金认购\n股东账号:") + kShanghai +
                                 "\nETF 代码:510010\nETF 名称:演示成长基金\n认购份额:1000\n\n是否确认以上认购委托?");
    ASSERT_TRUE(modals.press("认购"));
    ASSERT_TRUE(waitForAlert("网下现金认购委托已提交,委托序号为"));
    // A cash subscription names no component: stkcode goes out empty and the ETF travels in
    // ofcode.
    EXPECT_EQ(sent("500", "220", "stkcode"), "");
    EXPECT_EQ(sent("500", "220", "ofcode"), "510010");
    EXPECT_EQ(sent("500", "220", "orderqty"), "1000");
    EXPECT_EQ(sent("500", "220", "market"), "1");
    // The book keeps cash in thousandths, so 100000000 is the 100000.00 shown on the form. Only a
    // decrease is checked, not the exact amount held.
    EXPECT_LT(cash().available, 100000000);
    // Every field empty, the first account again.
    EXPECT_TRUE(form->stockCode().empty());
    EXPECT_TRUE(form->m_stockNameLabel().text().empty());
    EXPECT_EQ(form->m_nAccountIndex, 0);
}

// The parts build on each other in the same books: one subscription within the market, one across
// markets, then the cancel list, which expects exactly these two orders. Each form is taken off
// the window before the next one opens.
TEST_F(EtfFormsTest, StockSubscriptionsHoldTheComponentAndAreCancelled) {
    auto stock = open<EtfBsStockRGView>();
    ASSERT_TRUE(lookUp(*stock, "510010"));
    EXPECT_EQ(sent("500", "4", "bsflag"), "0C");
    ASSERT_TRUE(typeComponent(*stock, "600100"));
    EXPECT_EQ(sent("500", "5", "bsflag"), "0C");
    EXPECT_EQ(stock->inturnofname()->text(), "华辰科技");
    EXPECT_EQ(stock->m_maxVolumnLabel().text(), "1000");
    shot("etf-stock-subscription");
    // A new ETF code drops the component.
    stock->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("5"));
    EXPECT_TRUE(stock->inturnofcode().text().empty());
    EXPECT_TRUE(stock->inturnofname()->text().empty());
    // Removes the lone 5, so that the next lookup starts from an empty code field.
    stock->m_stockCodeField().setText("");
    ASSERT_TRUE(lookUp(*stock, "510010"));
    ASSERT_TRUE(typeComponent(*stock, "600100"));
    subscribe(*stock, "网下股票认购委托已提交,委托序号为");
    EXPECT_EQ(sent("500", "220", "stkcode"), "600100");
    EXPECT_EQ(sent("500", "220", "bsflag"), "0C");
    // The position showed a maximum of 1000, and the 100 subscribed are now held.
    EXPECT_EQ(available(kShanghai, "600100"), 900);
    stock->removeFromSuperview();

    // Across markets: the Shenzhen stock's account is chosen by its market.
    auto cross = open<EtfBSMutilMarketStockRGView>();
    EXPECT_EQ(cross->m_fieldNames()[4], "成分股股东:");
    ASSERT_TRUE(lookUp(*cross, "510010"));
    EXPECT_EQ(cross->m_canUseMoneyLabel().text(), "100000.00");
    cross->showCFGAccount();
    // Picks index 3 on purpose, so that the move back to 0 once 002111 is typed can only come from
    // the component's market.
    ASSERT_TRUE(modals.choose(3));
    EXPECT_EQ(cross->m_nCFGAccountIndex(), 3);
    ASSERT_TRUE(typeComponent(*cross, "002111"));
    EXPECT_EQ(cross->m_nCFGAccountIndex(), 0);
    EXPECT_EQ(cross->m_inturnofname(), "北岳能源");
    EXPECT_EQ(cross->getSelectedAccountName(), kShanghai);
    shot("etf-cross-market-subscription");
    cross->m_stockVolumnField().setText("100");
    EXPECT_EQ(verify(*cross), std::string("操作类别:跨市场股票认购\n关联股东:") + kShanghai +
                                  "\nETF 代码:510010\nETF 名称:演示成长基金\n股东代码:" + kShenzhen +
                                  "\n成分股代码:002111\n成分股名称:北岳能源\n认购数量:100\n\n是否确认以上认购委托?");
    ASSERT_TRUE(modals.press("认购"));
    ASSERT_TRUE(waitForAlert("跨市场股票认购委托已提交,委托序号为"));
    // The order names both sides: market, linkmarket and linksecuid describe the ETF in Shanghai,
    // secumarket and secuid the component in Shenzhen.
    for (const auto& [name, value] : std::vector<std::pair<const char*, std::string>>{
             {"market", "1"}, {"linkmarket", "1"}, {"linksecuid", kShanghai}, {"secumarket", "0"},
             {"secuid", kShenzhen}, {"bsflag", "0y"}})
        EXPECT_EQ(sent("500", "220", name), value) << name;
    EXPECT_EQ(available(kShenzhen, "002111"), 400);
    // The form is already cleared while the result is still on screen, before the press that
    // closes it.
    EXPECT_TRUE(cross->m_inturnofname().empty());
    modals.press(0);
    cross->removeFromSuperview();

    // The cancel list: the component stock is usable again.
    auto list = std::make_shared<EtfCancelView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(list);
    list->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
    EXPECT_EQ(sent("500", "231", "count"), "<absent>");
    phone.window->layoutIfNeeded();
    const auto& titles = list->grid().titleBar().titles();
    // Hidden columns are missing only from the titles; the record still holds sysdate, which the
    // cancel request sends below.
    for (const char* hidden : {"系统日期", "证券名称", "证券代码"})
        EXPECT_EQ(std::count(titles.begin(), titles.end(), hidden), 0) << hidden;
    shot("etf-cancel-list");
    // A copy, taken while the list has two rows. After the cancel the list shrinks to one, and row
    // 1 is gone.
    const auto record = list->record(1);
    modals.clear();
    list->rowSelected(1);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "委托撤单确认");
    EXPECT_EQ(modals.last()->message(), std::string("操作类型:ETF委托撤单\n股东代码:") + kShanghai +
                                            "\nETF代码:510010\nETF名称:演示成长基金\n成分股代码:002111\n成分股名称:"
                                            "北岳能源\n买卖标志:跨市场股票认购\n委托序号:" + record.at("sno3"));
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("撤单申请已提交"));
    EXPECT_EQ(sent("500", "230", "market"), "");
    EXPECT_EQ(sent("500", "230", "sysdate"), record.at("sysdate"));
    EXPECT_EQ(sent("500", "230", "sno"), record.at("sno3"));
    // The cancel gives back the 100 held, so 400 becomes 500 again.
    EXPECT_EQ(available(kShenzhen, "002111"), 500);
    // Counted before the result is closed, because closing it makes the list ask again. Exactly
    // one more request is expected, and one row left.
    const auto listed = sentCount("500", "231");
    modals.press(0);
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1 && sentCount("500", "231") == listed + 1; }));
}

} // namespace
