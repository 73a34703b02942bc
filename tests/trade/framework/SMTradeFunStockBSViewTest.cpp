// The order-entry form base through an example buy form: the order cycle's
// hooks, the input rules, market-price types, the confirmation and its one
// submit, reset, and the bid and ask panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExamplePages.h"
#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/KeyboardView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Replaces the sell-volume query with a counter, so the tests can tell how often it was asked and
// no request of that kind reaches the fake network.
class CountingForm : public ExampleBuyForm {
public:
    using ExampleBuyForm::ExampleBuyForm;
    int sellAsks = 0;
    void SendQueryMaxSellVolumn() override { ++sellAsks; }
};

// The stock's information in set 0; the levels with the code and exchange
// the panel refreshes with in set 1 (set 0 carries neither).
ZELTCRS::List stockInfoReply(const std::string& price = "10.50") {
    // The market of 1 equals the last number of the second account in SetUp, which is why this
    // reply moves the form from the first account to A112233445. The num of 9500 becomes the
    // maximum quantity shown, and the precision is the number of decimals.
    auto info = tradetest::recordSet(
        {"market:int", "classid:int", "stkname", "price", "zrsp", "zdbz:int", "zdf", "zt", "dt", "num", "fundavl",
         "precision:int"},
        {{"1", "0", "华辰科技", price, "10.20", "1", "0.30", "11.22", "9.18", "9500", "100000.00", "2"}});
    // The second bid has price and volume 0, to show how an empty level is displayed; the second
    // ask is filled.
    auto levels = tradetest::recordSet({"bj1", "bl1", "bj2", "bl2", "sj1", "sl1", "sj2", "sl2", "code", "exchid:int"},
                                       {{"10.49", "120", "0", "0", "10.51", "300", "10.52", "80", "600100", "2"}});
    return {info, levels};
}

// The form works from the shared trade data, which outlives each test, so it is reset before and
// after. The login and its two accounts are in place before the form is built, and the form is
// laid out before a test touches it.
class SMTradeFunStockBSViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<CountingForm> form;

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(
            "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111",
            {{"0011223344", "深A", "张明", "001288880001", 0}, {"A112233445", "沪A", "张明", "001288880001", 1}});
        form = std::make_shared<CountingForm>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }

    // Focuses a field as a tap does, then types or pastes into it.
    void focus(ui::TextField& field) {
        field.becomeFirstResponder();
        phone.window->layoutIfNeeded();
    }
    void enterCode(const std::string& code) {
        focus(form->m_stockCodeField());
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
        // whatever state was reached.
        ASSERT_TRUE(phone.driver->type(code));
    }
    // Brings the form to the state most tests start from: the sixth digit sends the stock request,
    // and the reply then sets the name, the price 10.50, the maximum and the Shanghai account. The
    // reply has to follow the code, since it answers that request.
    void readyWithStock() {
        enterCode("600100");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, stockInfoReply()));
        phone.window->layoutIfNeeded();
    }
    // Return ends the entry as a customer would, so the quantity is confirmed and not just typed.
    void enterQuantity(const std::string& quantity) {
        focus(form->m_stockVolumnField());
        ASSERT_TRUE(phone.driver->type(quantity));
        phone.driver->pressReturn();
    }
};

} // namespace

TEST_F(SMTradeFunStockBSViewTest, SixthDigitAsksTheStockAndFillsFormAndPanel) {
    enterCode("60010");
    // Five digits must not ask anything; the next digit completes the code and sends the request
    // without a button.
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kStockInfoKey), 0u);
    ASSERT_TRUE(phone.driver->type("0"));
    const auto* sent = net.last(SMTradeFunStockBSView::kStockInfoKey);
    ASSERT_NE(sent, nullptr);
    // A query may be tried three times, since repeating it changes nothing; compare the single try
    // of an order.
    EXPECT_EQ(sent->tries, 3u);
    EXPECT_TRUE(sent->encrypted);
    EXPECT_EQ(sent->value("stkcode"), "600100");
    EXPECT_EQ(sent->value("TC_SFUNCNO"), "4");
    // The form gives up the focus by itself once the code is complete.
    EXPECT_FALSE(form->m_stockCodeField().isFirstResponder());

    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, stockInfoReply()));
    EXPECT_EQ(form->m_stockNameLabel().text(), "华辰科技");
    EXPECT_EQ(form->priceText(), "10.50");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "9500 股");
    EXPECT_EQ(form->getSelectedAccountName(), "A112233445"); // the reply's market chose the account
    auto* panel = form->stockbsOrderView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->headerText(0), "最新:"); // the panel's word where the reply has no description
    EXPECT_EQ(panel->headerValue(0), "10.50");
    // Rows run from the fifth ask at 0 down to the first ask at 4, then from the first bid at 5.
    // The zero bid bj2 is therefore row 6.
    EXPECT_EQ(panel->levelPrice(4), "10.51");  // ask 1 just above the bids
    EXPECT_EQ(panel->levelVolume(4), "300");
    EXPECT_EQ(panel->levelPrice(5), "10.49");  // bid 1
    EXPECT_EQ(panel->levelPrice(6), "--");     // a price of 0
    EXPECT_EQ(panel->levelVolume(6), "--");

    // Back to five digits: the outputs empty again.
    focus(form->m_stockCodeField());
    // Focusing emptied the field, so these five digits are the whole text. An incomplete code must
    // not stand beside the name, price and maximum of the former stock.
    ASSERT_TRUE(phone.driver->type("60010"));
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
    EXPECT_EQ(form->priceText(), "");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "");
    // An emptied panel shows blank text, unlike "--", which stands for a level that was received
    // as 0.
    EXPECT_EQ(panel->levelPrice(4), "");
}

TEST_F(SMTradeFunStockBSViewTest, InputRulesJudgeTheWholeTextTypedOrPasted) {
    // before is set directly and so skips the rules; pasted goes through the field's delegate like
    // real input. A refused paste leaves before untouched, it is not trimmed to its valid part.
    struct Case {
        ui::TextField* field;
        std::string before;
        std::string pasted;
        std::string after;
    };
    // For prices, 1.234 plus 5 would have four decimals and 1.2 plus a point would have two
    // points, so both stay as they were. A lone point is the one input that is rewritten, to "0.".
    const Case cases[] = {
        {&form->m_stockCodeField(), "", "12a", ""},
        {&form->m_stockCodeField(), "", "a12", ""},    // the whole text counts, not its last character
        {&form->m_stockCodeField(), "", "123", "123"},
        {&form->m_stockVolumnField(), "", "-5", ""},
        {&form->m_stockVolumnField(), "", "1 00", ""},
        {&form->m_stockVolumnField(), "", "300", "300"},
        {&form->m_stockPriceField(), "1.234", "5", "1.234"},
        {&form->m_stockPriceField(), "1.2", ".", "1.2"},
        {&form->m_stockPriceField(), "", ".", "0."},
        {&form->m_stockPriceField(), "", "12.5x", ""},
        {&form->m_stockPriceField(), "", "12.55", "12.55"},
    };
    for (const Case& c : cases) {
        focus(*c.field); // focusing empties the field
        // Has to follow the focus, which would otherwise wipe the starting text.
        c.field->setText(c.before);
        phone.driver->paste(c.pasted);
        EXPECT_EQ(c.field->text(), c.after) << c.before << " + " << c.pasted;
        // Ends the editing, so the next case focuses a field that is not being edited.
        c.field->resignFirstResponder();
    }
}

// Three confirmed prices lead to one request: 0 is no price to ask for, the first 10.8 asks, and
// the second 10.8 equals the price already asked.
TEST_F(SMTradeFunStockBSViewTest, ConfirmedPriceAsksTheMaximumOnce) {
    readyWithStock();
    for (const char* price : {"0", "10.8", "10.8"}) {
        focus(form->m_stockPriceField());
        ASSERT_TRUE(phone.driver->type(price));
        phone.driver->pressReturn();
    }
    ASSERT_EQ(net.count(SMTradeFunStockBSView::kPriceInfoKey), 1u);
    // The price goes out with the stock's two decimals, not as it was typed.
    EXPECT_EQ(net.last(SMTradeFunStockBSView::kPriceInfoKey)->value("price"), "10.80");
    // This reply carries nothing but the maximum, which replaces the 9500 of the stock's reply.
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kPriceInfoKey, {tradetest::recordSet({"maxstkqty"}, {{"9200"}})}));
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "9200 股");
}

TEST_F(SMTradeFunStockBSViewTest, AccountChoiceAsksMaximumBuyAndSellOnlyWhenItChanged) {
    readyWithStock();
    // Forgets the requests made while the stock was entered, so the counts below start at zero.
    net.clear();
    form->showAccountList();
    ASSERT_NE(modals.topList(), nullptr);
    // Each row is the account's market name, its number and two trailing spaces; the same text
    // becomes the button's title after the choice.
    EXPECT_EQ(modals.topList()->items(), (std::vector<std::string>{"深A 0011223344  ", "沪A A112233445  "}));
    // Row 0 is a real change, because the stock's reply had selected the second account.
    ASSERT_TRUE(modals.choose(0));
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kMaxBuyKey), 1u);
    EXPECT_EQ(net.last(SMTradeFunStockBSView::kMaxBuyKey)->value("secuid"), "0011223344");
    EXPECT_EQ(form->sellAsks, 1);
    EXPECT_EQ(form->m_accountInfoBtn().currentTitle(), "深A 0011223344  ");

    form->showAccountList();
    ASSERT_TRUE(modals.choose(0)); // the same account again
    // Choosing the same account again still refreshes the buying maximum, but the selling one is
    // asked only after a change, so its counter stays at 1.
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kMaxBuyKey), 2u);
    EXPECT_EQ(form->sellAsks, 1);

    form->showAccountList();
    ASSERT_TRUE(modals.closeList());
    // Closing the list without a choice asks nothing.
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kMaxBuyKey), 2u);
}

TEST_F(SMTradeFunStockBSViewTest, MarketPriceTypeLocksThePriceAndNeverSendsItsText) {
    readyWithStock(); // Shanghai account: limit, 五档即时成交剩余撤销, 五档即时成交剩余转限
    net.clear();
    form->showOrderType();
    ASSERT_TRUE(modals.choose(1));
    // The price field now holds a caption instead of a number. Whatever reads the price has to
    // take the order type into account, or this text would end up in a request.
    EXPECT_EQ(form->priceText(), "市价委托");
    EXPECT_FALSE(form->m_stockPriceField().isEnabled());
    EXPECT_EQ(form->m_orderTypeBtn().currentTitle(), "五档即时成交剩余撤"); // cut to 9 characters
    ASSERT_EQ(net.count(SMTradeFunStockBSView::kMaxBuyKey), 1u);
    // The market type sends its own bsflag, d, where a limit order to buy sends B.
    EXPECT_EQ(net.last(SMTradeFunStockBSView::kMaxBuyKey)->value("bsflag"), "d");

    enterQuantity("200");
    form->verifyInput();
    ASSERT_NE(modals.top(), nullptr);
    // The confirmation leaves out the price line, since a market order has no price to confirm.
    EXPECT_EQ(modals.top()->message().find("买入价格"), std::string::npos);
    ASSERT_TRUE(modals.press("买入"));
    const auto* order = net.last(SMTradeFunStockBSView::kOrderKey);
    ASSERT_NE(order, nullptr);
    // The order carries 0.00 in place of the caption shown in the field.
    EXPECT_EQ(order->value("price"), "0.00");
    EXPECT_EQ(order->value("bsflag"), "d");

    // The limit order again: the price field takes input.
    form->showOrderType();
    ASSERT_TRUE(modals.choose(0));
    EXPECT_TRUE(form->m_stockPriceField().isEnabled());
    EXPECT_EQ(form->m_orderTypeBtn().currentTitle(), "限价委托");
}

TEST_F(SMTradeFunStockBSViewTest, ChecksRefuseMissingOrNonPositiveInput) {
    struct Case {
        std::string code, price, quantity, message;
    };
    // The checks run in the order code, price, quantity, and the first failure gives the message.
    // A missing code and one of the wrong length, five or seven digits here, are reported
    // differently, while a price or quantity of 0 counts as missing.
    const Case cases[] = {
        {"", "10.50", "100", "请输入股票代码"},
        {"60010", "10.50", "100", "输入的股票代码有误"},
        {"6001000", "10.50", "100", "输入的股票代码有误"},
        {"600100", "0", "100", "请输入买入价格"},
        {"600100", "", "100", "请输入买入价格"},
        {"600100", "10.50", "", "请输入买入数量"},
        {"600100", "10.50", "0", "请输入买入数量"},
    };
    for (const Case& c : cases) {
        // The texts are set directly rather than typed, so the check before the order is tested
        // apart from the rules of typing.
        form->m_stockCodeField().setText(c.code);
        form->m_stockPriceField().setText(c.price);
        form->m_stockVolumnField().setText(c.quantity);
        // Without this, last() could return the message of the case before and hide that the
        // present one showed none.
        modals.clear();
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr) << c.message;
        EXPECT_EQ(modals.last()->message(), c.message);
        // One button means a plain message; a confirmation would offer two and could lead to an
        // order.
        EXPECT_EQ(modals.last()->buttons().size(), 1u);
        modals.press(0);
    }
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kOrderKey), 0u);
}

TEST_F(SMTradeFunStockBSViewTest, ConfirmationSendsTheOrderOnceWithOneTry) {
    readyWithStock();
    enterQuantity("300");
    form->verifyInput();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->tag(), SMTradeFunStockBSView::kConfirmTag);
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"买入", "取消"}));
    // Declining sends nothing and keeps the entries, so the same form can be confirmed again right
    // after.
    ASSERT_TRUE(modals.press("取消"));
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kOrderKey), 0u);

    form->verifyInput();
    ASSERT_TRUE(modals.press("买入"));
    ASSERT_EQ(net.count(SMTradeFunStockBSView::kOrderKey), 1u);
    const auto* order = net.last(SMTradeFunStockBSView::kOrderKey);
    // An order gets a single try: if its reply were lost, a repeat could place it a second time.
    EXPECT_EQ(order->tries, 1u);
    EXPECT_EQ(order->value("price"), "10.50");
    EXPECT_EQ(order->value("qty"), "300");
    EXPECT_EQ(order->value("bsflag"), "B");
    // A second answer of the same confirmation sends nothing more.
    form->alertView(*form->m_baseAlert(), 0);
    // The alert is already closed, so its answer is delivered by hand. The count staying at 1
    // shows that each confirmation is used up by its first answer.
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kOrderKey), 1u);

    // Once the order number arrives the form empties, so the next order has to begin with a new
    // code.
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kOrderKey, {tradetest::recordSet({"ordersno"}, {{"1001"}})}));
    EXPECT_EQ(modals.last()->message(), "委托已提交,委托序号为1001");
    EXPECT_EQ(form->stockCode(), "");
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
}

TEST_F(SMTradeFunStockBSViewTest, ResetEmptiesTheFormAndReturnsToTheFirstAccountAndLimitOrder) {
    readyWithStock();
    form->showOrderType();
    // The third entry is a market type, so the reset has to undo the caption in the price, the
    // locked field and the button's title together.
    ASSERT_TRUE(modals.choose(2));
    ASSERT_TRUE(phone.driver->tap(&form->m_cancelBtn()));
    EXPECT_EQ(form->stockCode(), "");
    EXPECT_EQ(form->priceText(), "");
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
    EXPECT_EQ(form->m_orderTypeBtn().currentTitle(), "限价委托");
    EXPECT_EQ(form->m_nOrderIndex, 0);
    // The stock's reply had chosen the second account; the reset returns to the first one, not to
    // the last one chosen.
    EXPECT_EQ(form->getSelectedAccountName(), "0011223344");
    EXPECT_TRUE(form->m_stockPriceField().isEnabled());
    EXPECT_EQ(form->m_cOldOrder, '1');
}

TEST_F(SMTradeFunStockBSViewTest, AnyTapOnThePanelAsksItsQuoteInClearAndALevelPriceChangesNothing) {
    readyWithStock();
    auto* panel = form->stockbsOrderView();
    // Price buttons are tagged by row from kPriceTag, so adding 4 gives the first ask.
    auto* ask1 = dynamic_cast<ui::Button*>(panel->viewWithTag(KTUIStockbsOrderView::kPriceTag + 4));
    auto* tapButton = panel->viewWithTag(KTUIStockbsOrderView::kTapButtonTag);
    ASSERT_NE(ask1, nullptr);
    EXPECT_EQ(tapButton->frame(), panel->bounds());
    // The last subview lies on top, so this button receives the touches meant for the rows beneath
    // it.
    EXPECT_EQ(panel->subviews().back().get(), tapButton); // on top of the rows
    net.clear();

    // A finger on ask 1 reaches the tap button, not the price: the form's
    // price stays, no maximum is asked, and the panel asks its quote.
    EXPECT_FALSE(phone.driver->tap(ask1));
    // Tapping the view itself reports false because another view covers it. This taps the point at
    // its centre instead, converted to window coordinates, so the hit test decides who gets it.
    phone.driver->tapAt(ask1->convertPointTo({ask1->bounds().width() / 2, ask1->bounds().height() / 2}, nullptr));
    EXPECT_EQ(form->priceText(), "10.50");
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kPriceInfoKey), 0u);
    ASSERT_EQ(net.count(KTUIStockbsOrderView::kRequestKey), 1u);
    const auto* quote = net.last(KTUIStockbsOrderView::kRequestKey);
    EXPECT_FALSE(quote->encrypted);
    EXPECT_EQ(quote->tries, 3u);
    // The code and the exchange come from the second record set of the stock's reply, the one set
    // that carries them. The request is written out as plain text, in contrast to the encrypted
    // stock query.
    EXPECT_EQ(quote->text, "TC_MFUNCNO=31000&TC_SFUNCNO=30&code=600100&exchid=2");
    // The price button's own handler does nothing either.
    panel->priceBtnClicked(ask1);
    EXPECT_EQ(form->priceText(), "10.50");
    EXPECT_EQ(net.count(SMTradeFunStockBSView::kPriceInfoKey), 0u);

    // A tap on the header asks again.
    auto* header = panel->viewWithTag(KTUIStockbsOrderView::kHeaderValueTag);
    phone.driver->tapAt(header->convertPointTo({header->bounds().width() / 2, header->bounds().height() / 2}, nullptr));
    EXPECT_EQ(net.count(KTUIStockbsOrderView::kRequestKey), 2u);
    // A transport failure leaves the panel as it was, without a message.
    modals.clear();
    // A quote that fails in transport is not reported to the customer, and the old levels stay on
    // the panel.
    ASSERT_TRUE(net.fail(KTUIStockbsOrderView::kRequestKey, ZELError{"超时", -1}));
    EXPECT_EQ(modals.count(), 0u);
    EXPECT_EQ(panel->levelPrice(4), "10.51");
}

TEST_F(SMTradeFunStockBSViewTest, PanelQuoteReplyByClassAndPrecision) {
    auto panel = std::make_shared<KTUIStockbsOrderView>(gfx::Rect{0, 0, 120, 200}, true, true);
    struct Case {
        std::string classid;
        std::vector<std::string> headers;
    };
    // One panel serves both classes, so the second pass also shows that the headers of the first
    // are replaced. Class 105 shows the change and the upper limit after the latest price; class 2
    // shows both limits and no change.
    for (const Case& c : {Case{"105", {"最新:", "涨跌:", "涨停:"}}, Case{"2", {"最新:", "涨停:", "跌停:"}}}) {
        auto set = tradetest::recordSet({"classid:int", "precision:int", "zrsp", "zdbz:int", "price", "zdf", "zt", "dt",
                                         "bj1", "bl1", "sj1", "sl1"},
                                        {{c.classid, "3", "10.5", "-1", "10.4", "-0.1", "11.55", "9.45", "10.4", "5",
                                          "10.6", "0"}});
        for (const char* name : {"price", "zdf", "zt", "dt"}) {
            // Gives the fields descriptions, which the headers then use with a colon added;
            // without one the panel falls back on its own word.
            const std::map<std::string, std::string> desc{{"price", "最新"}, {"zdf", "涨跌"}, {"zt", "涨停"}, {"dt", "跌停"}};
            set->fieldDescWithName(name)->setFieldDesc(desc.at(name));
        }
        // Puts the set on its first record before the panel reads the current values.
        set->fetchFirst();
        // The same set serves as the source of the headers and of the levels. With precision 3,
        // the bid 10.4 becomes 10.400.
        panel->fillWithRecordSets(*set, *set, 3);
        for (int h = 0; h < 3; ++h) EXPECT_EQ(panel->headerText(h), c.headers[std::size_t(h)]) << c.classid;
        EXPECT_EQ(panel->levelPrice(5), "10.400"); // bid 1 with three decimals
        EXPECT_EQ(panel->levelPrice(4), "10.600");
        // Price and volume are judged separately: this ask has a price of 10.6 but a volume of 0,
        // so only the volume turns into dashes.
        EXPECT_EQ(panel->levelVolume(4), "--");
        EXPECT_EQ(panel->levelMark(0), "⑤");
        EXPECT_EQ(panel->levelMark(5), "①");
    }
}

TEST_F(SMTradeFunStockBSViewTest, ATappedFieldGetsTheKeyboardUnderTheRaisedForm) {
    // The keyboard is drawn only on request, and this is switched on before any field takes the
    // focus.
    ui::Keyboard::shared().setDrawsKeyboard(true);
    readyWithStock();
    ui::TableView& table = form->m_funTableView();
    // Taken before the quantity field is tapped, as the position the form is raised from and has
    // to return to.
    const double rest = table.frame().y();
    ui::TextField& quantity = form->m_stockVolumnField();
    ASSERT_TRUE(phone.driver->tap(&quantity));
    // Moves the clock on, so the keyboard and the raised form have reached their final places
    // before they are measured.
    phone.advance(0.3);
    phone.window->layoutIfNeeded();
    ui::KeyboardView* keyboard = ui::Keyboard::shared().view();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->frame().maxY(), phone.window->bounds().maxY());
    EXPECT_EQ(table.frame().y(), rest - SMTradeFunStockBSView::kQuantityRaise);
    // Converted to window coordinates, because the field sits inside the raised table and its own
    // frame can't be compared with the keyboard's.
    const gfx::Rect shown = quantity.convertRectTo(quantity.bounds(), nullptr);
    EXPECT_LE(shown.maxY(), keyboard->frame().minY()) << "the field shows above its keyboard";
    EXPECT_GE(shown.minY(), 0);
    // What lies under the keyboard is the keyboard: no tap falls through
    // to a row the customer cannot see.
    EXPECT_EQ(phone.window->hitTest({160, keyboard->frame().midY()}, nullptr), keyboard);
    const auto path = (std::filesystem::temp_directory_path() / "qv-order-form-keyboard.png").string();
    EXPECT_TRUE(phone.driver->renderPng(path));

    // The keys type into the field, as the customer's finger (the mouse) does.
    auto press = [&](const std::string& label) {
        // Digits may be on another page of keys. If the label is missing, the key 123 is tapped
        // first and the label looked up again, as the earlier lookup found nothing to press.
        const ui::KeyboardView::Key* key = keyboard->keyLabelled(label);
        if (!key && keyboard->keyLabelled("123")) {
            phone.driver->tapAt(keyboard->convertPointTo(keyboard->keyLabelled("123")->frame.center(), nullptr));
            key = keyboard->keyLabelled(label);
        }
        ASSERT_NE(key, nullptr) << label;
        phone.driver->tapAt(keyboard->convertPointTo(key->frame.center(), nullptr));
    };
    for (const char* key : {"3", "0", "0"})
        press(key);
    EXPECT_EQ(quantity.text(), "300");
    // A tap on the field again lands on it where it shows.
    EXPECT_TRUE(phone.driver->tap(&quantity));
    EXPECT_TRUE(quantity.isFirstResponder());

    // Done ends the editing; the keyboard's view goes away and the form comes down once the time
    // has passed.
    press("Done");
    phone.advance(0.3);
    EXPECT_EQ(ui::Keyboard::shared().view(), nullptr);
    EXPECT_EQ(table.frame().y(), rest) << "the form returns when the keyboard goes";
    // The keyboard is shared by the whole process, so the drawing mode would otherwise stay on for
    // the tests that follow.
    ui::Keyboard::shared().resetForTesting();
}

// Checks that the filled form renders at all; the picture is for looking at and is compared with
// nothing.
TEST_F(SMTradeFunStockBSViewTest, ScreenshotOfTheFilledForm) {
    readyWithStock();
    enterQuantity("300");
    phone.window->layoutIfNeeded();
    const auto path = (std::filesystem::temp_directory_path() / "qv-order-form.png").string();
    EXPECT_TRUE(phone.driver->renderPng(path));
}
