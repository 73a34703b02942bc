// The 澄盈宝 buy guide against the demo counter: the offers, the two buy
// forms with their exact texts, and the effect on the customer's cash.
#include "ProductShots.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/products/UICanContinueDateView.h"
#include "trade/products/hvrBuyGuidePurchaseView.h"
#include "trade/products/hvrBuyGuideReservationView.h"
#include "trade/products/hvrBuyGuideTableView.h"
#include "trade/products/hvrBuyGuideView.h"
#include "trade/stock/StockOnFirmsim.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/framework/KTRichTitleBar.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// SetUp opens the guide and waits for its list. A test then picks an offer by index, which brings
// up the purchase or the reservation form inside the guide, and checks the order on three sides:
// the dialog, the request sent and the customer's cash at the counter.
class BuyGuideOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<hvrBuyGuideView> guide;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        guide = ui::View::create<hvrBuyGuideView>(pageFrame);
        phone.window->addSubview(guide);
        guide->prepareSomething();
        // The tests pick offers 0 to 3 by position, so none may start before all four are there.
        ASSERT_TRUE(waitFor([&] { return guide->tableView().records().size() == 4; }));
    }
    void TearDown() override {
        // The guide is taken off the window and released first, while the window and network set
        // up by the base class still stand.
        guide->removeFromSuperview();
        guide.reset();
        StockOnFirmsim::TearDown();
    }
    firmsim::counter::Money available() {
        // Read from the counter's own books, not from the form, so it shows the effect of an order
        // and not what the page displays. "0" is the same value the funds query sends as
        // moneytype.
        return customer().fundAccounts.front().cash["0"].available;
    }
    // Types the quantity, confirms and answers the confirmation.
    void order(hvrBuyGuideBaseView& form, const std::string& qty, std::string* confirmation) {
        // The text leaves through a pointer because GoogleTest's fatal assertions need a function
        // returning void. It is copied before the press, which may bring up another dialog;
        // without a dialog the caller's string stays as it was.
        form.quantityField().setText(qty);
        form.actionOK();
        ASSERT_TRUE(modals.last());
        *confirmation = modals.last()->message();
        ASSERT_TRUE(modals.press(0));
    }
};

} // namespace

TEST_F(BuyGuideOnFirmsimTest, ListsOffersWithTheirDescribedColumns) {
    auto& grid = guide->tableView().grid();
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(guide->tableView().records()[2].at("info"), "本产品到期前不可赎回，请确认资金安排。");
    shot("hvr-buy-guide");
    phone.window->layoutIfNeeded();
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-buy-guide.png")));
}

TEST_F(BuyGuideOnFirmsimTest, TheFormsFieldsStayOutOfTheList) {
    // The list's next request is answered by hand here, so that the set can hold all sixteen
    // fields in one row. A field the grid showed by mistake would appear as a further title.
    tradetest::FakeTradeNetwork net;
    guide->tableView().updateData();
    ASSERT_TRUE(net.reply(hvrBuyGuideTableView::kListKey,
                          {tradetest::recordSet({"prodname", "prodcode", "pdctname", "pdctcode", "stkcode", "autobuyflag",
                                                 "type", "buyunit", "minqty", "market", "buyflag", "contmaxdays",
                                                 "isbuy", "isprebook", "info", "rate"},
                                                {{"澄盈宝7天", "H00007", "澄盈宝", "H00007", "204007", "1", "1", "1000",
                                                  "1000", "1", "1", "7", "1", "0", "", "2.35"}})}));
    // The locked column holds the name over the code; the rate is the one
    // column beside it.
    auto& grid = guide->tableView().grid();
    EXPECT_EQ(grid.titleBar().titles().size(), 1u);
    // Every field still reaches the forms.
    ASSERT_EQ(guide->tableView().records().size(), 1u);
    EXPECT_EQ(guide->tableView().records()[0].at("minqty"), "1000");
}

TEST_F(BuyGuideOnFirmsimTest, BuysWithRollOverAndTakesTheCash) {
    // Cash is read before the order, since the check is on the difference and not on a fixed
    // balance.
    const auto before = available();
    guide->tableView().selectIndex(0);
    auto& form = guide->purchaseView();
    ASSERT_EQ(form.superview(), guide.get());
    // This offer comes with roll-over already ticked, which is why the confirmation says "是" and
    // autoflag goes out as 1 without a further step.
    EXPECT_TRUE(form.selectDateView().selectType());
    // The funds label stays empty until the counter has answered, so a filled label means the
    // funds request can be looked up.
    ASSERT_TRUE(waitFor([&] { return !form.valueLabel("fundavl").text().empty(); }));
    EXPECT_EQ(sent("500", "159", "bsflag"), "1K");
    EXPECT_EQ(sent("500", "159", "secuid"), "0011223344");
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-purchase.png")));

    std::string confirmation;
    order(form, "10", &confirmation);
    EXPECT_EQ(confirmation, "操作类别:澄盈宝买入委托\n股东代码:0011223344\n期限:7\n产品代码:HV0007\n产品名称:澄盈宝7天\n"
                            "约定年收益率:3.100\n委托数量:10\n到期自动续做:是\n\n是否确认以上买入委托?");
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    struct Pair {
        const char* name;
        const char* value;
    } pairs[] = {{"bsflag", "1K"}, {"qty", "10"},     {"prodcode", "HV0007"}, {"stkcode", "205007"},
                 {"market", "0"},  {"secuid", "0011223344"}, {"autoflag", "1"}, {"enddate", "20361231"}};
    for (const Pair& p : pairs) EXPECT_EQ(sent("500", "111", p.name), p.value) << p.name;
    // Each unit ordered takes 100'000 of the counter's money, so 10 units take 1'000'000. The
    // result dialog has come by now, so the counter has booked the order.
    EXPECT_EQ(before - available(), 10 * 100'000);
    // Closing the result empties the quantity and asks for the funds again.
    const auto fundQueries = server.log().entriesFor("500", "159").size();
    ASSERT_TRUE(modals.press(0));
    EXPECT_EQ(form.quantityField().text(), "");
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("500", "159").size() > fundQueries; }));
}

TEST_F(BuyGuideOnFirmsimTest, OfferWithoutRollOverSendsNoEndDateAndZeroIsRefused) {
    guide->tableView().selectIndex(1);
    auto& form = guide->purchaseView();
    EXPECT_TRUE(form.selectDateView().isHidden());
    // Empty, "0" and "00" meet the same refusal: the check is on the value, not on one spelling of
    // zero.
    for (const char* zero : {"", "0", "00"}) {
        form.quantityField().setText(zero);
        form.actionOK();
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), "请输入委托数量") << zero;
        modals.press(0);
    }
    std::string confirmation;
    order(form, "5", &confirmation);
    EXPECT_NE(confirmation.find("到期自动续做:否"), std::string::npos);
    ASSERT_TRUE(waitForAlert("委托已提交"));
    EXPECT_EQ(sent("500", "111", "autoflag"), "0");
    // Without roll-over the end date is sent empty, together with autoflag 0.
    EXPECT_EQ(sent("500", "111", "enddate"), "");
}

TEST_F(BuyGuideOnFirmsimTest, NoticeComesBeforeTheFundsQuery) {
    // The count is taken before the offer is picked, so that a query sent too early, behind the
    // notice, would show.
    const auto fundQueries = server.log().entriesFor("500", "159").size();
    guide->tableView().selectIndex(2); // a Shanghai offer with a notice
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "本产品到期前不可赎回，请确认资金安排。");
    // The account follows the offer's market already while the notice is up; the funds query after
    // it then carries market 1.
    EXPECT_EQ(guide->purchaseView().getSelectedAccount(), "A112233445");
    EXPECT_EQ(server.log().entriesFor("500", "159").size(), fundQueries);
    modals.press(0);
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("500", "159").size() > fundQueries; }));
    EXPECT_EQ(sent("500", "159", "market"), "1");
}

TEST_F(BuyGuideOnFirmsimTest, BookedBuyCarriesItsExecutionDate) {
    guide->tableView().selectIndex(3);
    // The fourth offer leads to the reservation form, not the purchase form. Its order is request
    // 1520 with the quantity in matchqty, where a plain purchase sends 111 with qty.
    auto& form = guide->reservationView();
    ASSERT_EQ(form.superview(), guide.get());
    EXPECT_EQ(form.valueLabel("begindate").text(), "20270104");
    ASSERT_TRUE(waitFor([&] { return !form.valueLabel("fundavl").text().empty(); }));
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-reservation.png")));
    std::string confirmation;
    order(form, "3", &confirmation);
    EXPECT_NE(confirmation.find("预约执行日期:20270104\n预期年收益率:3.800\n"), std::string::npos);
    EXPECT_TRUE(confirmation.ends_with("是否确认以上预约买入委托?"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    struct Pair {
        const char* name;
        const char* value;
    } pairs[] = {{"bsflag", "1K"},   {"matchqty", "3"},        {"prodcode", "HV0091"},
                 {"prebooktype", "1"}, {"action", "A"},         {"execdate", "20270104"},
                 {"market", "0"},    {"secuid", "0011223344"}, {"autoflag", "0"}};
    for (const Pair& p : pairs) EXPECT_EQ(sent("500", "1520", p.name), p.value) << p.name;

    // "取消" goes back to the same list, which is not asked again.
    const auto listQueries = server.log().entriesFor("500", "150").size();
    modals.press(0);
    // form is a reference to the view, so this calls the form's own reset(), the action of "取消";
    // it releases no pointer.
    form.reset();
    EXPECT_EQ(guide->tableView().superview(), guide.get());
    EXPECT_EQ(form.superview(), nullptr);
    // An unchanged count shows that the list was put back with the records it had.
    EXPECT_EQ(server.log().entriesFor("500", "150").size(), listQueries);
}
