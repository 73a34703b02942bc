// The 澄利通 buy form against the demo counter: the product list, the
// funds query that follows the product and the account, the exact order
// texts, and the effect on the customer's cash.
#include "ProductShots.h"
#include "trade/products/UICanContinueDateView.h"
#include "trade/products/dlqPurchaseView.h"
#include "trade/stock/StockOnFirmsim.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// The form is ready when SetUp ends: the product list has come, the first product is chosen and
// its funds are shown. Tests count answers from there, as each change of product or account sets
// off a new funds query.
class CashManagementBuyOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<dlqPurchaseView> form;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        form = ui::View::create<dlqPurchaseView>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(form);
        form->prepareSomething();
        // The funds are the last link of the chain from list to product to account to query, so
        // waiting for them covers the steps before.
        ASSERT_TRUE(waitFor([&] { return !form->valueLabel("fundavl").text().empty(); }));
    }
    void TearDown() override {
        form->removeFromSuperview();
        form.reset();
        StockOnFirmsim::TearDown();
    }
    firmsim::counter::Money available() { return customer().fundAccounts.front().cash["0"].available; }
    std::string title(ui::Button& button) { return button.titleForState(ui::ControlState::Normal).value_or(""); }
    // Types the quantity, confirms; the confirmation's text.
    std::string confirm(const std::string& qty) {
        // This places the order, not only reads the text: the first button of the confirmation is
        // pressed. The text is copied before that, and is "" if no dialog came up.
        form->quantityField().setText(qty);
        form->actionOK();
        const std::string text = modals.last() ? modals.last()->message() : "";
        modals.press(0);
        return text;
    }
};

} // namespace

TEST_F(CashManagementBuyOnFirmsimTest, FirstProductChoosesItsMarketsAccountAndAsksTheFunds) {
    EXPECT_EQ(form->products().size(), 3u);
    EXPECT_EQ(title(form->codeButton()), "CL0007");
    EXPECT_EQ(form->valueLabel("pdctname").text(), "澄利通7天");
    EXPECT_EQ(form->valueLabel("minqty").text(), "10");
    EXPECT_EQ(form->valueLabel("lastrate").text(), "3.200");
    EXPECT_EQ(form->getSelectedAccount(), "A112233445"); // the product's market is Shanghai
    EXPECT_FALSE(form->selectDateView().isHidden());
    // The end date starts out 365 days ahead, even before roll-over is ticked.
    EXPECT_EQ(form->selectDateView().selectedDate(), UICanContinueDateView::getDateByFromDays(365));
    EXPECT_EQ(form->valueLabel("fundavl").text(), "100000.00");
    EXPECT_EQ(form->valueLabel("num").text(), "1000");
    for (auto [name, value] : {std::pair{"bsflag", "1K"}, {"price", ""}, {"secuid", "A112233445"}, {"moneytype", "0"},
                               {"stkcode", "CL0007"}, {"market", "1"}})
        EXPECT_EQ(sent("500", "159", name), value) << name;
    // "<absent>" means that the request has no such field at all, unlike price above, which is
    // sent but empty.
    EXPECT_EQ(sent("500", "150", "market"), "<absent>");
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("dlq-purchase.png")));
}

TEST_F(CashManagementBuyOnFirmsimTest, AccountChangeAsksTheFundsOfTheNewAccount) {
    const int before = answered("500", "159");
    form->setAccountTypeWithIndex(0);
    EXPECT_EQ(form->valueLabel("fundavl").text(), ""); // never the old account's figures
    // Two conditions, since the counter's answer is counted before the form has necessarily shown
    // it.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "159") == before + 1 && !form->valueLabel("num").text().empty(); }));
    EXPECT_EQ(sent("500", "159", "secuid"), "0011223344");
    EXPECT_EQ(sent("500", "159", "stkcode"), "CL0007");
    // The same account again asks nothing.
    form->setAccountTypeWithIndex(0);
    // Index 99 lies past the end of the accounts and must be ignored, just as the repeated choice
    // is. The pause after it gives a wrong query time to appear before the count is compared.
    form->setAccountTypeWithIndex(99);
    phone.driver->advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "159"), before + 1);
}

TEST_F(CashManagementBuyOnFirmsimTest, BuysWithRollOverAndTakesTheCash) {
    const auto cash = available();
    // Roll-over has to be ticked here, and the date is read afterwards, so that the text and the
    // request are compared with the date the form will use.
    form->selectDateView().setSelectType(true);
    const std::string end = form->selectDateView().selectedDate();
    ASSERT_EQ(end.size(), 10u); // eight digits and two blanks travel as they are
    EXPECT_EQ(confirm("20"), "股东代码:A112233445\n操作类别:澄利通买入委托\n产品代码:CL0007\n产品名称:澄利通7天\n"
                             "到期年收益率:3.200\n委托数量:20\n是否续作:是\n终止日期:" + end +
                                 "\n\n是否确认以上买入委托?");
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    for (auto [name, value] : {std::pair{"bsflag", "1K"}, {"price", ""}, {"qty", "20"}, {"secuid", "A112233445"},
                               {"autoflag", "1"}, {"stkcode", "CL0007"}, {"market", "1"}})
        EXPECT_EQ(sent("500", "111", name), value) << name;
    EXPECT_EQ(sent("500", "111", "enddate"), end);
    // 20 units at 100'000 each take 2'000'000 from the account.
    EXPECT_EQ(cash - available(), 20 * 100'000);
    // Closing the result empties the quantity, unticks roll-over and asks the funds again.
    const int queries = answered("500", "159");
    ASSERT_TRUE(modals.press(0));
    EXPECT_EQ(form->quantityField().text(), "");
    EXPECT_FALSE(form->selectDateView().selectType());
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "159") > queries; }));
}

TEST_F(CashManagementBuyOnFirmsimTest, ProductWithoutRollOverHidesTheChooserAndSendsNoEndDate) {
    form->setProductInfo(1);
    EXPECT_TRUE(form->selectDateView().isHidden());
    // The old figures must go at once, before the answer for the new product; the wait below would
    // otherwise end on them.
    EXPECT_EQ(form->valueLabel("fundavl").text(), "");
    ASSERT_TRUE(waitFor([&] { return !form->valueLabel("fundavl").text().empty(); }));
    const int queries = answered("500", "159");
    form->setProductInfo(1); // already chosen: nothing happens
    phone.driver->advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "159"), queries);
    // The question follows the roll-over line directly, which shows that the end date line is left
    // out and not merely blank.
    EXPECT_NE(confirm("15").find("是否续作:否\n\n是否确认以上买入委托?"), std::string::npos);
    ASSERT_TRUE(waitForAlert("委托已提交"));
    EXPECT_EQ(sent("500", "111", "autoflag"), "0");
    EXPECT_EQ(sent("500", "111", "enddate"), "");
}

TEST_F(CashManagementBuyOnFirmsimTest, InputChecksAndTheCountersRefusal) {
    for (const char* qty : {"", "0", "000"}) {
        form->quantityField().setText(qty);
        form->actionOK();
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), "请输入委托数量") << qty;
        modals.press(0);
    }
    struct Edit {
        const char* text;
        // An empty piece, as a deletion gives, and the return key must pass, or the field could be
        // neither corrected nor finished. A mixed piece such as "1x" is refused whole.
        bool accepted;
    } edits[] = {{"7", true}, {"", true}, {"\n", true}, {"a", false}, {".", false}, {"1x", false}};
    for (const Edit& e : edits)
        EXPECT_EQ(form->shouldChangeCharactersInRange(form->quantityField(), ui::TextRange{}, e.text), e.accepted)
            << e.text;
    // The form checks only for zero, so 5 passes it and is confirmed; the minimum is enforced by
    // the counter, whose refusal comes back as a dialog of its own.
    confirm("5"); // below the product's minimum of 10
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "委托数量低于最小买入数量");
}

TEST_F(CashManagementBuyOnFirmsimTest, WithoutProductsNothingIsChosen) {
    // The fixture's form already has its products, so the replaced handler is tried on a second
    // form. The reply succeeds with a column but no rows, which is an empty list and not an error.
    server.handlers().set("500", "150", [](const firmsim::Call&) {
        firmsim::RecordSet empty;
        empty.column("pdctcode", firmsim::FieldType::Text);
        return firmsim::Reply::ok({empty});
    });
    auto bare = ui::View::create<dlqPurchaseView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(bare);
    // The fixture's own list request is already counted, so only a higher number means that this
    // form was answered.
    const int lists = answered("500", "150");
    bare->prepareSomething();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "150") > lists; }));
    phone.driver->advance(0.5);
    EXPECT_EQ(bare->codeButton().titleForState(ui::ControlState::Normal), "选择产品代码");
    const auto shownBefore = modals.count();
    bare->showCodeList();
    EXPECT_EQ(modals.count(), shownBefore);
    // A valid quantity is typed so that the missing product is the one thing left to refuse.
    bare->quantityField().setText("10");
    bare->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "请选择产品代码");
    modals.press(0);
    // TearDown knows only the fixture's form, so this one is taken off the window here.
    bare->removeFromSuperview();
}
