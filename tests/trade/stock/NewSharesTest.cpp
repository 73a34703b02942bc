// New-share subscription against the demo counter: the list with its
// notice (once per trade login), the information of the chosen share, the
// checks and the confirmation, the subscription and what the quota then
// allows, and the list page.
#include "StockOnFirmsim.h"

#include <cstring>

#include "firmsim/counter/IpoBook.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/StockCDView.h"
#include "trade/stock/NewSharesTableView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using stocktest::StockOnFirmsim;

// Drives new-share subscription from the list to the counter's answer. Opening the form asks for
// the list, chooses its first share and then asks for that share's information, which fills the
// price, the account and the maximum. The helpers wait for these replies, since market and maximum
// stay empty until they come. The tests share one recorder of alerts, so several clear it or close
// the notice before they look at the alerts of their own step. The rest covers the input rule,
// called directly, and the separate list page.
constexpr const char* kNoticeStart = "新股申购无需预先缴款";

class NewSharesTest : public StockOnFirmsim {
protected:
    std::shared_ptr<NewSharesPurchaseView> openForm() {
        auto form = std::make_shared<NewSharesPurchaseView>(pageFrame);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        form->prepareSomething();
        // The maximum is filled last in a chain of two replies, the list and then the first
        // share's information. A text there means that both have arrived.
        EXPECT_TRUE(waitFor([&] { return !form->maxLabel().text().empty(); }));
        return form;
    }
    std::shared_ptr<NewSharesTableView> openList() {
        auto list = std::make_shared<NewSharesTableView>(pageFrame);
        phone.window->addSubview(list);
        phone.window->layoutIfNeeded();
        list->prepareSomething();
        EXPECT_TRUE(waitFor([&] { return list->rowCount() > 0; }));
        return list;
    }
    // Counts closed notices too, because the recorder keeps what it has shown until it is cleared.
    // After modals.clear() the count starts again at 0.
    int noticesShown() const {
        return int(std::count_if(modals.shown().begin(), modals.shown().end(),
                                 [](const auto& shown) { return shown.message().starts_with(kNoticeStart); }));
    }
    // Picks a share and waits for its information.
    void pick(NewSharesPurchaseView& form, int index) {
        form.setCodeWithIndex(index);
        // Works because choosing another share empties the market until its reply comes. For the
        // share already chosen no request is sent and the old market is still there, so the wait
        // ends at once.
        ASSERT_TRUE(waitFor([&] { return !form.market().empty(); }));
    }
    // Submits, confirms and returns the outcome as "title:message". The recorder is cleared first
    // so that the confirmation is alert one and the counter's answer alert two, which is what the
    // wait for a count of 2 relies on. The answer is left open; closing a success empties the
    // form, so the caller decides when.
    std::string submitOutcome(NewSharesPurchaseView& form, const char* quantity) {
        form.numTextField().setText(quantity);
        modals.clear();
        form.actionOK();
        EXPECT_TRUE(modals.last() && modals.last()->title() == "委托确认提示");
        modals.press(0);
        EXPECT_TRUE(waitFor([&] { return modals.count() >= 2; }));
        return modals.last() ? modals.last()->title() + ":" + modals.last()->message() : "";
    }
};

TEST_F(NewSharesTest, TheListChoosesTheFirstShareAndTheNoticeShowsOncePerLogin) {
    auto form = openForm();
    EXPECT_EQ(form->newSharesArray().size(), 3u);
    EXPECT_EQ(form->selectedCodeIndex(), 0);
    EXPECT_EQ(form->codeButton().currentTitle(), "瑞峰股份 732168  ");
    // The issue price asked with the list's price; the quota of Shanghai
    // (9000) is below the share's limit (12000).
    EXPECT_EQ(sent("500", "4", "bsflag"), "0B");
    EXPECT_EQ(sent("500", "4", "stkcode"), "732168");
    EXPECT_EQ(sent("500", "4", "price"), "18.66");
    EXPECT_EQ(form->priceTextField().text(), "18.66");
    EXPECT_EQ(form->fundLabel().text(), "100000.00");
    // The smaller of the two limits wins: of 9000 and 12000 the form shows 9000.
    EXPECT_EQ(form->maxLabel().text(), "9000 股");
    EXPECT_EQ(form->deciLen(), 2);
    EXPECT_EQ(form->getSelectedAccountName(), "A112233445") << "the Shanghai account";
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(modals.last()->title(), "温馨提示");
    modals.press(0);
    shot("new-shares-form");

    // Neither page shows it again in this login; a new login shows it again.
    form->removeFromSuperview();
    auto list = openList();
    EXPECT_EQ(noticesShown(), 1);
    list->removeFromSuperview();
    // Accounts and session are copied before the database is cleared, which would drop them.
    // Setting them again counts as a new login although the data is the same, and so the notice is
    // due once more.
    const auto accounts = TradeDataBase::sharedInstance().account();
    const auto session = *TradeDataBase::sharedInstance().erString();
    TradeDataBase::sharedInstance().clearDataBase();
    TradeDataBase::sharedInstance().setErString(session, accounts);
    list = openList();
    EXPECT_EQ(noticesShown(), 2);
}

TEST_F(NewSharesTest, ChecksComeBeforeTheConfirmation) {
    auto form = openForm();
    modals.clear();
    struct Case {
        const char* price;
        const char* quantity;
        const char* message;
    } cases[] = {
        {"", "1000", "请输入申购价格"}, {"0.00", "1000", "请输入申购价格"}, {"18.66", "", "请输入申购数量"},
        {"18.66", "0", "请输入申购数量"},
        {"18.66", "1000",
         "操作类别:新股申购委托\n股东账号:A112233445\n证券代码:732168\n证券名称:瑞峰股份\n申购价格:18.66\n"
         "申购数量:1000\n\n是否确认以上新股申购委托?"},
    };
    // The first four cases stop at a missing or zero input. The last one is complete and reaches
    // the confirmation, where button 1 is 取消, so the loop ends without an order.
    for (const auto& c : cases) {
        form->priceTextField().setText(c.price);
        form->numTextField().setText(c.quantity);
        form->actionOK();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), c.message) << c.price << "/" << c.quantity;
        modals.press(1);
    }
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"确认", "取消"}));
    EXPECT_EQ(answered("500", "6"), 0) << "cancelled";

    // After a reset nothing is chosen; the same share can be picked again
    // and asks for its information, a re-pick of the chosen one does not.
    form->reset();
    EXPECT_EQ(form->priceTextField().text(), "");
    // The button keeps the last share's title although nothing is chosen any more, so its text
    // says nothing about the choice; the refusal to submit shows the real state.
    EXPECT_EQ(form->codeButton().currentTitle(), "瑞峰股份 732168  ");
    form->actionOK();
    EXPECT_EQ(modals.last()->message(), "请选择股票");
    modals.press(0);
    // Taken before the pick, so that each request from here on can be counted: the pick after the
    // reset adds one.
    const int asked = answered("500", "4");
    pick(*form, 0);
    EXPECT_EQ(answered("500", "4"), asked + 1);
    form->setCodeWithIndex(0);
    // The list has three shares, so 7 lies outside it and must be ignored like the repeated pick
    // before it.
    form->setCodeWithIndex(7);
    // A condition that never holds uses up the whole waiting time, which gives an unwanted request
    // the chance to be answered and counted.
    waitFor([] { return false; });
    EXPECT_EQ(answered("500", "4"), asked + 1);
}

TEST_F(NewSharesTest, ASubmitWithoutTheSharesInformationIsCaughtBeforeTheConfirmation) {
    auto form = openForm();
    modals.clear();
    // Chosen directly and not through pick, which would wait for the very reply that has to be
    // outstanding here.
    form->setCodeWithIndex(1);
    // The information is on its way: the market is not known yet.
    ASSERT_TRUE(form->market().empty());
    form->numTextField().setText("500");
    form->actionOK();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "温馨提示");
    EXPECT_NE(modals.last()->message().find("申购信息"), std::string::npos);
    modals.press(0);
    // Lets the late reply arrive before counting, so the zero below also covers an order that
    // might have gone out along with it.
    ASSERT_TRUE(waitFor([&] { return !form->market().empty(); }));
    EXPECT_EQ(answered("500", "6"), 0);
}

TEST_F(NewSharesTest, ASubscriptionUsesTheQuotaAndCannotBeRepeated) {
    auto form = openForm();
    modals.press(0);
    pick(*form, 1); // 明德科技, Shenzhen: the quota (6500) allows 6500
    EXPECT_EQ(form->getSelectedAccountName(), "0011223344");
    EXPECT_EQ(form->maxLabel().text(), "6500 股");
    // 5000 of the 6500 are used up here, and the maxima further down follow from that.
    const std::string result = submitOutcome(*form, "5000");
    EXPECT_TRUE(result.starts_with("温馨提示:委托已提交,委托序号为")) << result;
    EXPECT_EQ(sent("500", "6", "market"), "0");
    EXPECT_EQ(sent("500", "6", "secuid"), "0011223344");
    EXPECT_EQ(sent("500", "6", "bsflag"), "B");
    EXPECT_EQ(sent("500", "6", "price"), "25.30");
    EXPECT_EQ(answered("500", "6"), 1);
    const auto subscribed = customer().orders.back();
    EXPECT_EQ(subscribed.stkcode, "001289");
    EXPECT_EQ(subscribed.quantity, 5000);
    // The books count in thousandths, so this is the 100000.00 the customer had before.
    EXPECT_EQ(customer().mainFund().cash.at("0").available, 100000000) << "no cash is held";
    // A subscription is not on the cancel list.
    auto cancels = std::make_shared<StockCDView>(pageFrame);
    cancels->prepareSomething();
    // An empty list is also what the view holds before any reply, so the count of 0 means
    // something only once the query was answered and is no longer pending.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "121") > 0 && !cancels->requests().isPending(cancels->queryKey()); }));
    EXPECT_EQ(cancels->rowCount(), 0);

    // Closing the result empties the inputs; what is left of the quota
    // limits the next share, and the same share cannot be subscribed twice.
    modals.press(0);
    EXPECT_EQ(form->numTextField().text(), "");
    EXPECT_EQ(form->selectedCodeIndex(), -1);
    pick(*form, 2);
    // 6500 less the 5000 subscribed leaves 1500 for another Shenzhen share.
    EXPECT_EQ(form->maxLabel().text(), "1500 股");
    form->reset();
    pick(*form, 1);
    EXPECT_EQ(form->maxLabel().text(), "0 股");
    modals.clear();
    // The maximum of 0 is only shown. An order for 500 still gets as far as the confirmation, and
    // the refusal arrives after it, under the error title.
    const std::string again = submitOutcome(*form, "500");
    EXPECT_EQ(again, "错误提示:该新股已申购，不能重复申购");
    EXPECT_EQ(form->numTextField().text(), "500") << "a refusal keeps the inputs";
}

TEST_F(NewSharesTest, TheInputRuleJudgesTheWholeText) {
    auto form = openForm();
    auto& price = form->priceTextField();
    auto& quantity = form->numTextField();
    price.setText("");
    // False although the text changes: the rule writes "0." itself, and accepting the typed point
    // as well would add it a second time.
    EXPECT_FALSE(form->shouldChangeCharactersInRange(price, {0, 0}, "."));
    EXPECT_EQ(price.text(), "0.");
    struct Case {
        ui::TextField* field;
        const char* before;
        const char* typed;
        bool accepted;
    } cases[] = {
        {&price, "18.6", "6", true},  {&price, "18.66", "1", false}, {&price, "18.", ".", false},
        {&price, "18", "a", false},   {&quantity, "10", "0", true},  {&quantity, "10", ".", false},
        {&quantity, "", "1&x=2", false}, {&quantity, "100", "", true},
    };
    for (const auto& c : cases) {
        c.field->setText(c.before);
        const auto length = std::strlen(c.before);
        // An empty typed text stands for deleting the last character, anything else for typing at
        // the end. "100" with nothing typed gives the range {2, 1}; "18.6" with "6" gives {4, 0}.
        const ui::TextRange range{std::string(c.typed).empty() ? length - 1 : length, std::string(c.typed).empty() ? 1u : 0u};
        // Only the verdict is compared. "18.6" and "6" make 18.66 with two decimals, which is
        // fine, while one more digit would make three.
        EXPECT_EQ(form->shouldChangeCharactersInRange(*c.field, range, c.typed), c.accepted)
            << c.before << " + " << c.typed;
    }
}

TEST_F(NewSharesTest, TheListPageShowsEveryFieldOfTheList) {
    auto list = openList();
    EXPECT_EQ(noticesShown(), 1);
    modals.press(0);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    const auto& titles = list->grid().titleBar().titles();
    // Stops here if there are no titles, because front() on an empty vector is undefined.
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "申购价格");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "证券代码"), 0) << "the code is in the locked column";
    // The row data starts with the locked column's two texts, name and code, so the price is at
    // index 2 although its title is the first of the scrolling part.
    const auto row = list->grid().getRowData(2);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0], "澄屿智能");
    EXPECT_EQ((*row)[1], "301588");
    EXPECT_EQ((*row)[2], "42.18");
    shot("new-shares-list");
}

} // namespace
