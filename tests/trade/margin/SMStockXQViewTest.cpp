// Warrant exercise against the demo counter: the warrant behind an exercise
// code, the warrants held, the checks and the exercise that gives up the
// warrants for the underlying shares.
#include "support/ClientWait.h"
#include "MarginOnFirmsim.h"

#include "trade/margin/SMStockXQView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// The base SetUp must run first, since the form is built from its page frame and put on its phone
// window. TearDown goes the other way round: the form leaves the window and is released while both
// still stand.
class SMStockXQViewTest : public MarginOnFirmsim {
protected:
    std::shared_ptr<SMStockXQView> form;
    void SetUp() override {
        MarginOnFirmsim::SetUp();
        form = std::make_shared<SMStockXQView>(pageFrame, 0);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        if (form) form->removeFromSuperview();
        form.reset();
        MarginOnFirmsim::TearDown();
    }
    // The driver types into whatever has the focus, so the field takes it first. An ASSERT in a
    // void helper ends the helper alone; the calling test runs on after a failure here.
    void typeCode(const std::string& code) {
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
    }
    // The customer is held in a local while p is read. A code without a position counts as 0, so
    // callers need no null check.
    std::int64_t held(const std::string& code) {
        const auto c = marginCustomer();
        const auto* p = position(c, code);
        return p ? p->quantity : 0;
    }
};

TEST_F(SMStockXQViewTest, ExercisesHeldWarrantsAtTheExercisePrice) {
    EXPECT_EQ(form->getFieldCount(), 8);
    EXPECT_EQ(form->m_fieldNames()[1], "行权代码:");
    typeCode("582114");
    // Two waits, one for the quantity and one for the name; the requests are looked up once both
    // labels are filled.
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "5000 股"; }));
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(sent("500", "205", "stkcode"), "582114");
    // Three codes are in play: 582114 is typed and ordered, 580114 is the warrant given up, and
    // 600114 is the share delivered.
    EXPECT_EQ(form->m_strWarCode(), "580114");
    // The warrants held are asked by the warrant's own code.
    EXPECT_EQ(sent("500", "3", "stkcode"), "580114");
    EXPECT_EQ(sent("500", "4", "creditflag"), "7");
    EXPECT_EQ(form->m_stockNameLabel().text(), "ES江临行权");
    EXPECT_EQ(form->priceText(), "16.800");
    EXPECT_EQ(form->m_canUseMoneyLabel().text(), "200000.00");
    EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
    form->m_stockVolumnField().setText("1000");
    shot("warrant-exercise-form");
    // With the recorder emptied, last() below can be nothing but what verifyInput puts up.
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "委托确认提示");
    EXPECT_EQ(modals.last()->message(), "操作类别:权证行权\n股东账号:E055667788\n行权代码:582114\n行权名称:ES江临行权"
                                        "\n行权价格:16.800\n行权数量:1000\n\n是否确认以上权证行权委托?");
    shot("warrant-exercise");
    ASSERT_TRUE(modals.press("权证行权"));
    ASSERT_TRUE(waitForAlert("行权委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "bsflag"), "7");
    // "<absent>" stands for a field the request does not carry. The order goes without the
    // creditflag that the 500/4 query had, and its bsflag is 7.
    EXPECT_EQ(sent("500", "6", "creditflag"), "<absent>");
    EXPECT_EQ(sent("500", "6", "price"), "16.800");
    const auto c = marginCustomer();
    // 5000 held less the 1000 exercised.
    EXPECT_EQ(held("580114"), 4000);
    EXPECT_EQ(held("600114"), 3000); // delivered, sellable from the next day
    EXPECT_EQ(position(c, "600114")->available, 2000);
    // 1000 shares at 16.800 cost 16800, and 200000.00 - 16800.00 = 183200.00.
    EXPECT_EQ(firmsim::counter::formatMoney(c.fundAccounts.front().cash.at("0").available), "183200.00");
    // Emptied for the next code; the account stays.
    EXPECT_TRUE(form->stockCode().empty());
    EXPECT_TRUE(form->priceText().empty());
    EXPECT_TRUE(form->m_strWarCode().empty());
    EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
}

TEST_F(SMStockXQViewTest, ChecksAndUnknownCodes) {
    // The first row leaves all three fields empty and gets the code's message, so the code is
    // checked ahead of price and quantity. A quantity of 0 counts as missing, and a five-digit
    // code stops the submit without a notice.
    struct Case {
        const char* code;
        const char* price;
        const char* quantity;
        const char* message; // nullptr: nothing is shown
    };
    for (const Case& c : {Case{"", "", "", "请输入行权代码"}, Case{"58211", "16.8", "100", nullptr},
                          Case{"582114", "16.8", "", "请输入行权数量"}, Case{"582114", "16.8", "0", "请输入行权数量"},
                          Case{"582114", "0", "100", "请输入权证行权价格"}}) {
        // Each round sets all three fields, so no value of the previous case carries over.
        form->m_stockCodeField().setText(c.code);
        form->m_stockPriceField().setText(c.price);
        form->m_stockVolumnField().setText(c.quantity);
        modals.clear();
        form->verifyInput();
        if (!c.message) {
            EXPECT_EQ(modals.last(), nullptr) << c.code;
            continue;
        }
        ASSERT_NE(modals.last(), nullptr) << c.message;
        EXPECT_EQ(modals.last()->title(), "温馨提示");
        EXPECT_EQ(modals.last()->message(), c.message);
        modals.press(0);
    }
    // A code that is no exercise code fills nothing and asks nothing more.
    form->m_stockCodeField().setText("");
    // Counted before the code is typed, as the baseline for "asks nothing more" below.
    const int info = answered("500", "4");
    typeCode("600114");
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "205") > 0; }));
    // Gives a follow-up query time to go out and be answered; compared at once, the count could be
    // equal just because nothing had happened yet.
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "4"), info);
    EXPECT_TRUE(form->m_stockNameLabel().text().empty());
    EXPECT_TRUE(form->priceText().empty());
}

// Another account asks the warrants it holds: none here.
TEST_F(SMStockXQViewTest, AnotherAccountHoldsNoWarrants) {
    typeCode("582114");
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "5000 股"; }));
    // Taken once the first account's figures are in. The equal count at the end shows that the new
    // account is asked through 500/3 and not through 500/181.
    const int buyQueries = answered("500", "181");
    form->setAccountTypeWithIndex(0); // the Shenzhen credit account
    form->SendQueryMaxSellVolumn();
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "0 股"; }));
    EXPECT_EQ(sent("500", "3", "secuid"), "0055667788");
    EXPECT_EQ(answered("500", "181"), buyQueries);
}

// A single warrant held is held: the form offers it.
TEST_F(SMStockXQViewTest, ASingleWarrantHeldIsOffered) {
    // The books change before the code is typed, because the form asks for the holding after that.
    // Quantity and available both become 1, the smallest holding there can be.
    books->with([](firmsim::counter::Counter& c) {
        for (auto& customer : c.customers())
            for (auto& p : customer.positions)
                if (customer.margin && p.stkcode == "580114") p.quantity = p.available = 1;
    });
    // The wait needs an answer beyond this count, so an earlier 500/3 reply cannot end it.
    const int asked = answered("500", "3");
    typeCode("582114");
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "3") > asked; }));
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "1 股");
}

} // namespace
