// Transfers between the demo customer's own fund accounts: the transfer
// form with its defaults, checks and input rules, the collect form and the
// log, against the demo counter's books.
#include "StockOnFirmsim.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/MenuListView.h"
#include "trade/stock/TransInsideLogView.h"
#include "trade/stock/TransInsideView.h"
#include "trade/stock/TransToMainView.h"
#include "trade/support/TextFit.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using firmsim::counter::formatMoney;

// Moves money between the demo customer's own accounts through the real forms and compares what
// they show with the counter's log and balances. The transfer form loads currencies and accounts,
// checks its inputs, asks for confirmation, sends the order and empties itself after a success;
// the log page then lists the moves. The collect form draws the secondary balances into the main
// account of the chosen currency. Tests either tap and type as a user does, or set the forms'
// public indexes and texts directly to reach a state quickly. Requests are counted at the server,
// so a refusal by the form itself can be told from one by the counter.
std::string title(const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal).value_or("");
}

class OwnTransferTest : public stocktest::StockOnFirmsim {
protected:
    // Waits for an alert with the title; its message.
    std::string alertTitled(const std::string& title) {
        // Matching by title matters because the confirmation or an older alert may still be on
        // top. When time runs out the result is a marker such as "<no 温馨提示>", so the failed
        // comparison names the alert that was missed.
        if (!waitFor([&] { return modals.top() && modals.top()->title() == title; })) return "<no " + title + ">";
        return modals.top()->message();
    }
    std::size_t sentCount(const char* mfunc, const char* sfunc) { return server.log().entriesFor(mfunc, sfunc).size(); }
    std::shared_ptr<TransInsideView> transferForm() {
        auto form = std::make_shared<TransInsideView>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        form->prepareSomething();
        // The in-account's button has no title until the account reply is in, so a text there
        // means that the defaults are set and the form can be used.
        EXPECT_TRUE(waitFor([&] { return !title(form->m_bankInBtn()).empty(); }));
        return form;
    }
    // Sends the text key by key to the focused field, so the input rules judge each character.
    // setText, used elsewhere in these tests, puts a text in place as it is.
    void type(ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(text));
    }
    // Balance in thousandths, for account 0 (main) or 1 (secondary). A currency the account
    // doesn't hold counts as 0. The customer is copied into c, which keeps the iterator valid
    // while it is read, and each call sees the books as they are then.
    firmsim::counter::Money cash(std::size_t account, const char* moneytype) {
        const auto c = customer();
        const auto found = c.fundAccounts[account].cash.find(moneytype);
        return found == c.fundAccounts[account].cash.end() ? 0 : found->second.balance;
    }
};

TEST_F(OwnTransferTest, TransferMovesCashBetweenOwnAccountsAndEmptiesTheForm) {
    auto form = transferForm();
    EXPECT_EQ(title(form->m_moneyNameBtn()), "人民币");
    EXPECT_EQ(title(form->m_bankNameBtn()), "工商银行-001210018888（主）");
    EXPECT_EQ(title(form->m_bankInBtn()), "建设银行-001210018889");
    type(form->m_dataField(), "1200.5");
    type(form->m_passwordField(), "111111");
    EXPECT_EQ(form->m_funTableView().frame().y(), -100); // the keyboard's room
    shot("trans-inside-typing");
    ASSERT_TRUE(phone.driver->pressReturn());
    EXPECT_EQ(form->m_funTableView().frame().y(), 0);
    shot("trans-inside");
    // Both balances are noted before the submit, because the checks compare differences and so
    // don't depend on the opening amounts.
    const auto mainBefore = cash(0, "0");
    const auto secondBefore = cash(1, "0");

    form->submitTrans();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->title(), "确认提示");
    EXPECT_EQ(modals.top()->message(),
              "业务类型:资金账号内转\n币种:人民币\n转出账号:工商银行-001210018888（主）\n转入账号:建设银行-001210018889\n"
              "转账金额:1200.5\n确认提交委托吗？");
    ASSERT_TRUE(modals.press("确认"));
    const std::string result = alertTitled("温馨提示");
    modals.press(0);
    EXPECT_TRUE(result.starts_with("转出合同号:")) << result;
    EXPECT_NE(result.find("\n转入合同号:"), std::string::npos);
    // 1200.5 in the form is 1200500 in the books, and the same figure leaves one account and
    // reaches the other.
    EXPECT_EQ(cash(0, "0"), mainBefore - 1200500);
    EXPECT_EQ(cash(1, "0"), secondBefore + 1200500);
    EXPECT_EQ(form->m_dataField().text(), "");
    EXPECT_EQ(form->m_passwordField().text(), "");
    // The session names the out-account; the password travels encrypted.
    const auto entry = server.log().entriesFor("500", "114").back().envelope;
    EXPECT_EQ(entry.value("fundid"), "001210018888");
    EXPECT_EQ(entry.value("outfundid"), "001210018888");
    EXPECT_EQ(entry.value("infundid"), "001210018889");
    EXPECT_EQ(entry.value("moneytype"), "0");
    EXPECT_TRUE(entry.encrypted);

    // The other way round: the out-account from its list; the session then
    // carries the secondary account.
    ASSERT_TRUE(phone.driver->tap(&form->m_bankNameBtn()));
    ASSERT_NE(modals.topList(), nullptr);
    ASSERT_TRUE(modals.choose(1));
    ASSERT_TRUE(phone.driver->tap(&form->m_bankInBtn()));
    // The in-account must move as well: it stood on the secondary account, which has just become
    // the out-account, and two equal accounts are refused at the submit.
    ASSERT_TRUE(modals.choose(0));
    form->m_dataField().setText("200");
    form->m_passwordField().setText("111111");
    form->submitTrans();
    ASSERT_TRUE(modals.press("确认"));
    alertTitled("温馨提示");
    modals.press(0);
    EXPECT_EQ(sent("500", "114", "fundid"), "001210018889");
    // Measured from the start of the test: 1200500 came in and 200000 went out again, which leaves
    // 1000500 more.
    EXPECT_EQ(cash(1, "0"), secondBefore + 1000500);

    // The log lists both moves under the reply's descriptions.
    form->removeFromSuperview();
    modals.clear();
    auto log = std::make_shared<TransInsideLogView>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(log);
    log->prepareSomething();
    // The server logs a request before the page has handled the reply, so the wait also asks that
    // nothing is pending.
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "118") == 1 && !log->requests().isPending(log->kLogKey); }));
    EXPECT_EQ(sent("500", "118", "strdate"), std::to_string(UISelectDateView::todayNumber()));
    // Calls what the date picker would call, with both days as year, month and day in one number.
    // The page's own first query asked for today alone.
    log->queryDate(log->selectDateView(), 20260101, 20261231);
    // The row count belongs to the condition because records 0 and 1 are read straight after it.
    ASSERT_TRUE(waitFor([&] {
        return sentCount("500", "118") == 2 && !log->requests().isPending(log->kLogKey) && log->rowCount() == 2;
    }));
    EXPECT_EQ(sent("500", "118", "enddate"), "20261231");
    EXPECT_EQ(log->record(0).at("outfundid"), "001210018888");
    EXPECT_EQ(log->record(1).at("fundeffect"), "200.00");
    const auto& titles = log->grid().titleBar().titles();
    ASSERT_FALSE(titles.empty());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "转入合同号"), titles.end());
    shot("trans-inside-log");
}

// Both accounts, the main one with its mark ("（主）"), stay on the faces of
// their boxes, and each keeps to one line of the confirmation.
TEST_F(OwnTransferTest, AccountsStayInsideTheirBoxesAndOnOneLine) {
    auto form = transferForm();
    ASSERT_TRUE(title(form->m_bankNameBtn()).ends_with("（主）"));
    for (ui::Button* box : {&form->m_bankNameBtn(), &form->m_bankInBtn()})
        EXPECT_TRUE(tradetest::titleOnTheBoxFace(*box, *phone.window));
    form->m_dataField().setText("10");
    form->m_passwordField().setText("111111");
    form->submitTrans();
    ASSERT_NE(modals.top(), nullptr);
    ASSERT_EQ(modals.top()->title(), "确认提示");
    // The check of the lines needs the real alert view, so the recorder's panel is cast to it;
    // another kind of panel ends the test here.
    auto* alert = dynamic_cast<ui::AlertView*>(modals.top()->panel.get());
    ASSERT_NE(alert, nullptr);
    // Line breaks are known only after layout, so the alert is laid out before its lines are
    // measured.
    phone.window->layoutIfNeeded();
    EXPECT_TRUE(tradetest::messageLinesStayWhole(*alert));
    // The picture is taken only after a failure, to show which line broke.
    if (::testing::Test::HasFailure()) shot("trans-inside-confirm-accounts");
}

TEST_F(OwnTransferTest, SubmitChecksAndRefusalsSendNothing) {
    auto form = transferForm();
    struct Case {
        const char* what;
        std::function<void(TransInsideView&)> setUp;
        const char* message;
    };
    // Each setUp starts from a cleared form in the first currency and spoils one thing. The last
    // case leaves amount and password empty and still gets the currency's message, so the currency
    // is checked before them.
    const Case cases[] = {
        {"no amount", [](TransInsideView& f) { f.m_passwordField().setText("111111"); }, "请输入转出金额"},
        {"no password", [](TransInsideView& f) { f.m_dataField().setText("10"); }, "请输入转出密码"},
        {"same account",
         [](TransInsideView& f) {
             // Both indexes point into the same currency's accounts, so equal numbers mean the
             // same account.
             f.m_bankSelectInIndex = f.m_bankSelectIndex;
             f.m_dataField().setText("10");
             f.m_passwordField().setText("111111");
         },
         "转出账号与转入账号不能相同"},
        // 港元 has one fund account: it is both out- and in-account.
        {"single account of a currency",
         [](TransInsideView& f) {
             f.m_moneySelectIndex = 1;
             // The account indexes belong to the currency, so they are reset after it changes;
             // otherwise the in-account index could point past the single 港元 account.
             f.resetBankSelect();
             f.m_dataField().setText("10");
             f.m_passwordField().setText("111111");
         },
         "转出账号与转入账号不能相同"},
        {"out of range", [](TransInsideView& f) { f.m_moneySelectIndex = 7; }, "选择币种有误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before, in this order: the currency first, then the accounts that follow
        // from it, then the typed texts. Without it the index 7 or the currency 1 of one case
        // would decide the next.
        form->m_moneySelectIndex = 0;
        form->resetBankSelect();
        form->clearData();
        modals.clear();
        c.setUp(*form);
        form->submitTrans();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->title(), "温馨提示");
        EXPECT_EQ(modals.top()->message(), c.message);
        modals.press(0);
    }
    // All the cases were stopped by the form; the counter never saw one of them.
    EXPECT_EQ(sentCount("500", "114"), 0u);

    // The counter's refusal shows under "错误提示" and keeps the typed text.
    form->m_moneySelectIndex = 0;
    form->resetBankSelect();
    form->m_dataField().setText("10");
    // A wrong password is still a password to the form, so this order passes its checks and is
    // refused by the counter.
    form->m_passwordField().setText("999999");
    form->submitTrans();
    ASSERT_TRUE(modals.press("确认"));
    EXPECT_EQ(alertTitled("错误提示"), "资金密码错误");
    EXPECT_EQ(form->m_dataField().text(), "10");
}

TEST_F(OwnTransferTest, CurrencyChoiceResetsAccountsAndAmountKeepsItsDecimals) {
    auto form = transferForm();
    form->m_dataField().setText("5");
    form->m_passwordField().setText("1");
    ASSERT_TRUE(phone.driver->tap(&form->m_moneyNameBtn()));
    ASSERT_NE(modals.topList(), nullptr);
    // The tag tells the currency list from the account lists, which open in the same way.
    EXPECT_EQ(modals.top()->tag(), TransInsideView::kMoneyListTag);
    ASSERT_TRUE(modals.choose(2));
    EXPECT_EQ(title(form->m_moneyNameBtn()), "美金");
    EXPECT_EQ(title(form->m_bankNameBtn()), "中国银行-001210018888（主）");
    // Like the texts below, the in-account chosen for the former currency must not survive the
    // change.
    EXPECT_EQ(form->m_bankSelectInIndex, 0);
    EXPECT_EQ(form->m_dataField().text(), "");
    EXPECT_EQ(form->m_passwordField().text(), "");

    struct Case {
        int currency;
        const char* typed;
        const char* shown;
    };
    // Refused characters drop out and typing goes on: in "1.2.3" the second point is lost and the
    // 3 still fits, giving 1.23. Currency 0 keeps two decimals and currency 2 three, so 12.3456
    // ends as 12.345 there. A point at the start becomes "0.".
    const Case cases[] = {
        {0, ".", "0."},          {0, "12.345", "12.34"}, {0, "1.2.3", "1.23"},
        {2, "12.3456", "12.345"}, {0, "a1b", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Setting the index is enough, because the rule looks up the decimals of the current
        // currency at each key.
        form->m_moneySelectIndex = c.currency;
        form->m_dataField().setText("");
        type(form->m_dataField(), c.typed);
        EXPECT_EQ(form->m_dataField().text(), c.shown);
    }
    // The whole text is judged: a digit before the point of "1.25" is fine,
    // a third decimal anywhere is not.
    form->m_moneySelectIndex = 0;
    form->m_dataField().setText("1.25");
    // A 9 at position 0 makes 91.25, still two decimals. At position 3 it makes 1.295, one too
    // many.
    EXPECT_TRUE(form->shouldChangeCharactersInRange(form->m_dataField(), {0, 0}, "9"));
    EXPECT_FALSE(form->shouldChangeCharactersInRange(form->m_dataField(), {3, 0}, "9"));
    form->m_passwordField().setText("");
    type(form->m_passwordField(), "ab&12=");
    // "&" and "=" are dropped; they are the separators of the key=value texts used for sessions.
    EXPECT_EQ(form->m_passwordField().text(), "ab12");
}

TEST_F(OwnTransferTest, CollectMovesEverySecondaryBalanceIntoTheMainAccount) {
    auto form = std::make_shared<TransToMainView>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(form);
    form->prepareSomething();
    // The label is filled from the account reply, so a text in it means that the currencies and
    // their main accounts are there.
    ASSERT_TRUE(waitFor([&] { return !form->m_fundTogetherLabel().text().empty(); }));
    // The counter lists the secondary account first: only main accounts are offered.
    ASSERT_EQ(form->showMoneyArray().size(), 3u);
    EXPECT_EQ(form->m_fundTogetherLabel().text(), "001210018888");
    EXPECT_EQ(title(form->m_moneyNameBtn()), "人民币");
    shot("trans-to-main");

    const auto mainBefore = cash(0, "0");
    form->submitTrans();
    EXPECT_EQ(modals.top()->message(),
              "本次操作后,资金于下一工作日方可从本公司转出。您确认将所有辅资金账号中的资金转移到账号:\n001210018888吗？");
    ASSERT_TRUE(modals.press("确认"));
    EXPECT_EQ(alertTitled("温馨提示"), "归集笔数:1,归集金额:5000.00");
    modals.press(0);
    EXPECT_EQ(cash(1, "0"), 0);
    // The 5000.00 of the message is 5000000 in the books, and it is exactly what the secondary
    // account lost.
    EXPECT_EQ(cash(0, "0"), mainBefore + 5000000);
    const auto entry = server.log().entriesFor("500", "115").back().envelope;
    EXPECT_EQ(entry.value("moneytype"), "0");
    EXPECT_EQ(entry.value("cashcheck"), "0");

    // Another currency: its main account, nothing to collect.
    ASSERT_TRUE(phone.driver->tap(&form->m_moneyNameBtn()));
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(title(form->m_moneyNameBtn()), "港元");
    form->submitTrans();
    ASSERT_TRUE(modals.press("确认"));
    // Nothing to collect is a success with zero moves, not an error.
    EXPECT_EQ(alertTitled("温馨提示"), "归集笔数:0,归集金额:0.00");
}

TEST_F(OwnTransferTest, WithoutAnyAccountsTheFormsRefuseToSubmit) {
    // Both answers are replaced before a form is opened, so the first queries already get them.
    // The single account here carries fundseq 1 and is not a main one, which leaves the collect
    // form without a choice.
    server.handlers().set("500", "122", [](const firmsim::Call&) {
        firmsim::RecordSet set;
        set.column("fundid", firmsim::FieldType::Unicode).column("fundseq", firmsim::FieldType::Unicode)
            .column("moneytype", firmsim::FieldType::Unicode);
        set.row({std::string("001210018889"), std::string("1"), std::string("0")});
        return firmsim::Reply::ok({set});
    });
    server.handlers().set("500", "20", [](const firmsim::Call&) {
        // A valid reply with a column and no rows: the query succeeds, and the transfer form has
        // no currency to offer.
        return firmsim::Reply::ok({firmsim::RecordSet().column("bankcode", firmsim::FieldType::Unicode)});
    });
    auto collect = std::make_shared<TransToMainView>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(collect);
    collect->prepareSomething();
    // The form must have taken in the reply before the submit; otherwise the refusal could come
    // just from data still on its way.
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "122") >= 1 && !collect->requests().isPending(collect->kFundInfoKey); }));
    collect->submitTrans();
    EXPECT_EQ(modals.top()->message(), "选择资金账号有误");
    modals.press(0);
    collect->removeFromSuperview();

    auto form = std::make_shared<TransInsideView>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(form);
    phone.window->layoutIfNeeded();
    form->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "20") >= 1 && !form->requests().isPending(form->kTransInfoKey); }));
    ASSERT_TRUE(phone.driver->tap(&form->m_moneyNameBtn()));
    // With no currencies the tap opens no list at all, and the submit below is refused for the
    // same reason.
    EXPECT_EQ(modals.topList(), nullptr);
    form->submitTrans();
    EXPECT_EQ(modals.top()->message(), "选择币种有误");
}

} // namespace
