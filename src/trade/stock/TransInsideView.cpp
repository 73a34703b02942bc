/*
 * Runs the form that moves money between two of the user's own fund accounts. prepareSomething
 * makes sure the account links are in TradeDataBase; the form itself keeps just three indexes, for
 * the currency, the paying and the receiving account, and looks the entries up again whenever it
 * needs them. The account indexes count within the chosen currency's list, so a change of currency
 * must reset them before retitle shows the result. Submitting goes from the checks in submitTrans
 * through the tagged confirmation and alertView to sendTransfer.
 */
#include "trade/stock/TransInsideView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/stock/TransFormRows.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

TransInsideView::TransInsideView(const gfx::Rect& frame) : SMTradeBaseFunView(frame) {
    setBackgroundColor(gfx::Color::black());
    m_funTableView().setBackgroundColor(gfx::Color::black());
    // The controls are made once here and kept as members, so their text and targets survive when
    // getCellAtIndexPath builds its rows again.
    moneyNameBtn_ = transrows::choiceButton(*this);
    moneyNameBtn_->addTarget(this, &TransInsideView::showMoneyList, ui::ControlEvents::TouchUpInside);
    bankNameBtn_ = transrows::choiceButton(*this);
    bankNameBtn_->addTarget(this, &TransInsideView::showOutBankList, ui::ControlEvents::TouchUpInside);
    bankInBtn_ = transrows::choiceButton(*this);
    bankInBtn_->addTarget(this, &TransInsideView::showInBankList, ui::ControlEvents::TouchUpInside);
    auto field = [this](const std::string& placeholder) {
        auto f = ui::View::create<ui::TextField>();
        setTextField(*f, placeholder);
        // Set after setTextField so that these values hold whatever the shared styling chooses.
        f->setFont(gfx::Font::boldSystem(20));
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        return f;
    };
    dataField_ = field("输入转账金额");
    passwordField_ = field("输入密码");
    passwordField_->setSecureTextEntry(true);
    submitBtn_ = transrows::actionButton(*this, "btn_bs.png", "转账");
    submitBtn_->addTarget(this, &TransInsideView::submitTrans, ui::ControlEvents::TouchUpInside);
    resetBtn_ = transrows::actionButton(*this, "btn_back.png", "重置 ");
    resetBtn_->addTarget(this, &TransInsideView::clearData, ui::ControlEvents::TouchUpInside);
}

TransInsideView::~TransInsideView() {
    // The controls are shared with the rows and may outlive the page, so their pointers back to it
    // are removed. A delegate is cleared just when it is still this page, so one set by someone
    // else is kept.
    for (auto* control : std::initializer_list<ui::Control*>{moneyNameBtn_.get(), bankNameBtn_.get(), bankInBtn_.get(),
                                                             submitBtn_.get(), resetBtn_.get()})
        control->removeTarget(this);
    for (auto* f : {dataField_.get(), passwordField_.get()})
        if (f->delegate() == this) f->setDelegate(nullptr);
}

std::shared_ptr<ui::View> TransInsideView::getCellAtIndexPath(int row) {
    const double w = bounds().width();
    const double h = getFieldHeight();
    switch (row) {
    case 0: return transrows::labelledRow(w, h, "币种:", moneyNameBtn_);
    case 1: return transrows::labelledRow(w, h, "转出账号:", bankNameBtn_);
    case 2: return transrows::labelledRow(w, h, "转入账号:", bankInBtn_);
    case 3: return transrows::labelledRow(w, h, "转出金额:", dataField_);
    case 4: return transrows::labelledRow(w, h, "转出密码:", passwordField_);
    // Row 5 is the button row, and so is any other number not listed above.
    default: return transrows::buttonRow(w, h, submitBtn_, resetBtn_);
    }
}

// ---- Bank links and choices ------------------------------------------------------------

void TransInsideView::prepareSomething() {
    // Links loaded earlier are reused without a request; the indexes and titles still have to be
    // set for this form.
    if (TradeDataBase::sharedInstance().isHadFundTransfer()) {
        resetBankSelect();
        retitle();
        return;
    }
    TradeRequester::Options options;
    options.onTransportFailure = [](const std::string&) {}; // the form stays empty
    requests().send(kTransInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 20).session(),
                    [this](const ZELTCRS::List& sets) { loadBankLinks(sets); }, options);
}

void TransInsideView::loadBankLinks(const ZELTCRS::List& sets) {
    auto& db = TradeDataBase::sharedInstance();
    // A reply without a first set empties the stored links, so that accounts from an earlier load
    // are not offered.
    if (trade::setAt(sets, 0))
        db.readFundTransferData(sets[0]);
    else
        db.removeFundTransferAllData();
    // The old indexes refer to the list just replaced, so they are reset before the titles are
    // read through them.
    resetBankSelect();
    retitle();
}

void TransInsideView::resetBankSelect() {
    m_bankSelectIndex = 0;
    // With two or more accounts the form starts with 0 paying and 1 receiving. With a single
    // account both are 0, a pair that submitTrans refuses. The result depends on
    // m_moneySelectIndex, which must be set before the call.
    m_bankSelectInIndex = accounts().size() > 1 ? 1 : 0;
}

// The list is fetched and the index checked on each call, so an index left over from a longer list
// gives no entry instead of reading past the end.
std::optional<FundTransferInfo> TransInsideView::selectedMoney() const {
    const auto money = TradeDataBase::sharedInstance().getShowMoneyArray();
    if (m_moneySelectIndex < 0 || m_moneySelectIndex >= int(money.size())) return std::nullopt;
    return money[std::size_t(m_moneySelectIndex)];
}

// Filtered by the chosen currency, so the same index can mean another account after the currency
// changes. Without a currency the list is empty.
FundTransferList TransInsideView::accounts() const {
    const auto money = selectedMoney();
    if (!money) return {};
    return TradeDataBase::sharedInstance().getShowBankArrayByMoneyType(money->moneytype);
}

// The title and fund id getters both go through this check, so they have a value for exactly the
// same indexes.
std::optional<FundTransferInfo> TransInsideView::getSelectedInfoByIndex(int index) const {
    const auto list = accounts();
    if (index < 0 || index >= int(list.size())) return std::nullopt;
    return list[std::size_t(index)];
}

std::optional<std::string> TransInsideView::getSelectedBankByIndex(int index) const {
    const auto entry = getSelectedInfoByIndex(index);
    if (!entry) return std::nullopt;
    return accountTitle(*entry);
}

std::string TransInsideView::accountTitle(const FundTransferInfo& entry) {
    // Where the database has no name for the account, its fund id stands after the bank name.
    return entry.bankname + "-" + TradeDataBase::getBankName(entry.fundid, entry.fundseq).value_or(entry.fundid);
}

std::optional<std::string> TransInsideView::getSelectedFundidByIndex(int index) const {
    const auto entry = getSelectedInfoByIndex(index);
    if (!entry) return std::nullopt;
    return entry->fundid;
}

// Has to follow a change of an index or of the stored links, as the buttons do not update by
// themselves. A choice that finds no entry leaves its button blank.
void TransInsideView::retitle() {
    const auto money = selectedMoney();
    const std::string moneyName = money ? TradeDataBase::getMoneyName(money->moneytype).value_or("") : "";
    setButtonTitle(*moneyNameBtn_, moneyName, gfx::Color::black(), gfx::Font::system(14));
    // An account's text (bank, account, main mark) needs the smaller font.
    setButtonTitle(*bankNameBtn_, getSelectedBankByIndex(m_bankSelectIndex).value_or(""), gfx::Color::black(),
                   gfx::Font::system(12));
    setButtonTitle(*bankInBtn_, getSelectedBankByIndex(m_bankSelectInIndex).value_or(""), gfx::Color::black(),
                   gfx::Font::system(12));
}

void TransInsideView::showMoneyList() {
    const auto money = TradeDataBase::sharedInstance().getShowMoneyArray();
    if (money.empty()) return;
    // The lambda holds its own copy of the list, so the sheet's rows can be read after this method
    // has returned.
    RowTexts names(money.size(), [money](std::size_t row) {
        return TradeDataBase::getMoneyName(money[row].moneytype).value_or("");
    });
    showListSheet(kMoneyListTag, "选择银行账号", std::move(names), [this](int row) {
        // A negative row means that nothing was chosen. Picking the current currency again also
        // ends here, which keeps the accounts and the typed text.
        if (row < 0 || row == m_moneySelectIndex) return;
        // The index must change first: resetBankSelect counts the accounts of the currency it
        // points to.
        m_moneySelectIndex = row;
        resetBankSelect();
        retitle();
        // The amount was typed for the previous currency, whose limit on decimals may differ, and
        // the password for an account that may no longer be selected.
        dataField_->setText("");
        passwordField_->setText("");
    }, m_moneySelectIndex);
}

void TransInsideView::showOutBankList() {
    showBankList(kOutListTag, "转出账户");
}

void TransInsideView::showInBankList() {
    showBankList(kInListTag, "转入账户");
}

void TransInsideView::showBankList(int tag, const std::string& title) {
    if (!TradeDataBase::sharedInstance().isHadFundTransfer()) return;
    const auto list = accounts();
    RowTexts names(list.size(), [list](std::size_t row) { return accountTitle(list[row]); });
    // The tag decides which side the sheet serves, here for the marked row and again in bankChosen
    // for the index to change.
    const int selected = tag == kOutListTag ? m_bankSelectIndex : m_bankSelectInIndex;
    showListSheet(tag, title, std::move(names), [this, tag](int row) { bankChosen(tag, row); }, selected);
}

void TransInsideView::bankChosen(int tag, int row) {
    // A reference, so the assignment below changes the member itself. Both sides may end up on the
    // same account; submitTrans is where that is caught.
    int& index = tag == kOutListTag ? m_bankSelectIndex : m_bankSelectInIndex;
    if (row < 0 || row == index) return;
    index = row;
    retitle();
}

// ---- Input -------------------------------------------------------------------------------

bool TransInsideView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                    const std::string& replacement) {
    if (&field == passwordField_.get())
        return trade::acceptsChange(field, range, replacement, trade::InputRule::LettersAndDigits);
    if (&field != dataField_.get()) return true;
    // A point typed into an empty field becomes 0. with its zero. The change itself is then
    // refused, or the point would be entered a second time.
    if (replacement == "." && field.text().empty()) {
        field.setText("0.");
        return false;
    }
    const auto money = selectedMoney();
    // Money type 2 is given a limit of 3 decimals; other types, and a form with no currency
    // chosen, get 2.
    const int decimals = money && money->moneytype == "2" ? 3 : 2;
    return trade::acceptsChange(field, range, replacement, trade::InputRule::Price, 0, decimals);
}

void TransInsideView::textFieldDidBeginEditing(ui::TextField& field) {
    // The password row lies below the amount row, so the table moves up further for it, by 100
    // instead of 80.
    liftForKeyboard(m_funTableView(), &field == passwordField_.get() ? -100 : -80);
}

bool TransInsideView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Undoes the shift made when editing began.
    dropFromKeyboard();
    return true;
}

// ---- Submit ------------------------------------------------------------------------------

void TransInsideView::clearData() {
    dataField_->setText("");
    passwordField_->setText("");
}

void TransInsideView::submitTrans() {
    const auto money = selectedMoney();
    const auto out = getSelectedInfoByIndex(m_bankSelectIndex);
    const auto in = getSelectedInfoByIndex(m_bankSelectInIndex);
    // Shows one message and returns nothing, so a failed check can leave the method in the same
    // statement. The checks run from top to bottom and just the first failure is reported.
    auto tip = [this](const char* message) { showAlertMsg(TradeAlerts::kTipTitle, message, std::string()); };
    if (!money) return tip("选择币种有误");
    if (!out) return tip("选择转出账号有误");
    if (!in) return tip("选择转入账号有误");
    // A move onto the account it leaves would only spend a request.
    if (out->fundid == in->fundid) return tip("转出账号与转入账号不能相同");
    if (dataField_->text().empty()) return tip("请输入转出金额");
    if (passwordField_->text().empty()) return tip("请输入转出密码");
    // The dereferences below rely on the checks above: out and in were found at these same
    // indexes, so both titles exist.
    const std::string message = "业务类型:资金账号内转\n币种:" +
                                TradeDataBase::getMoneyName(money->moneytype).value_or("") + "\n转出账号:" +
                                *getSelectedBankByIndex(m_bankSelectIndex) + "\n转入账号:" +
                                *getSelectedBankByIndex(m_bankSelectInIndex) + "\n转账金额:" + dataField_->text() +
                                "\n确认提交委托吗？";
    showConfirmAlert("确认提示", message, "确认", kConfirmRed);
    // The alert shown by the base carries no tag of this page's. Without this one alertView would
    // ignore the answer and nothing would be sent.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void TransInsideView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Tips and the confirmation are shown by the same page, so the tag has to match as well as the
    // button; button 0 is the confirming one.
    if (alert.tag() == kConfirmTag && buttonIndex == 0) sendTransfer();
}

// Reads the selections and fields again instead of taking them from the confirmation text. If a
// selection no longer finds an entry, the method ends without a request or a message.
void TransInsideView::sendTransfer() {
    const auto money = selectedMoney();
    const auto out = getSelectedFundidByIndex(m_bankSelectIndex);
    const auto in = getSelectedFundidByIndex(m_bankSelectInIndex);
    if (!money || !out || !in) return;
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    // The session part is made for the paying account's fund id, so it has to change together with
    // outfundid. The same teller serves the note here and the answer below, which keeps their
    // wording alike.
    requests().submit(
        kInsideKey, confirmedNote("资金划转查询", transferTeller()),
        TradeRequestText()
            .functions(500, 114)
            .session(TradeDataBase::sharedInstance().getNewErStringByFundid(*out))
            .pair("outfundid", *out)
            .pair("infundid", *in)
            .pair("moneytype", money->moneytype)
            .pair("fundeffect", dataField_->text())
            .pair("outpassword", passwordField_->text())
            .pair("cashcheck", "0")
            .pair("checkpwdflag", "1"),
        [this](const ZELTCRS::List& sets) {
            tellAnswer(kInsideKey, transferTeller(), sets);
            // Runs after whatever answer arrives, a failure included. With the amount and password
            // gone, another press of the button stops at the checks in submitTrans instead of
            // repeating the transfer.
            clearData();
        },
        options);
}

// The returned function captures nothing, so it does not depend on the page still being there when
// it is called.
TradeSubmitTeller TransInsideView::transferTeller() {
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // fetchFirst has to succeed before fields can be read from the first record. No set or no
        // record is reported as an unknown result with the flag false, not as a transfer that was
        // refused.
        if (!set || !set->fetchFirst()) return {TradeAlerts::kTipTitle, kUnknownResult, false};
        return {TradeAlerts::kTipTitle,
                "转出合同号:" + set->toStringWithFieldName("outsno") +
                    "\n转入合同号:" + set->toStringWithFieldName("insno"),
                true};
    };
}
