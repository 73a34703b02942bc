/*
 * Moves money between a bank and the fund account, or asks for a bank balance, with transType
 * choosing which. Currencies and bank links come from the shared TradeDataBase, and the page keeps
 * only two indices into its lists; every use looks the selection up again. The selected link
 * decides which password rows appear and which passwords are sent. A balance query leaves straight
 * from submitTrans(), while a transfer first passes the confirmation alert and alertView(). Both
 * answers end in readResult(), which empties the fields.
 */
#include "trade/margin/SMTransView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/stock/TransFormRows.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

constexpr int kBankSheetTag = 200;
constexpr int kMoneySheetTag = 201;
constexpr double kRowHeight = 44;

} // namespace

// Creates every control once, whatever the type; layoutSubviews() later places those the page
// needs. The titles are set last because retitle() writes to both list buttons.
SMTransView::SMTransView(const gfx::Rect& frame, int type) : SMTradeBaseView(frame), transType(type) {
    setBackgroundColor(gfx::Color::black());
    form_ = ui::View::create(bounds());
    form_->setBackgroundColor(gfx::Color::black());
    addSubview(form_);
    auto listButton = [&](void (SMTransView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        form_->addSubview(made);
        return made;
    };
    m_moneyNameBtn_ = listButton(&SMTransView::showMoneyList);
    m_bankNameBtn_ = listButton(&SMTransView::showBankList);
    // "bank-fund account（主）" is long: in the own-account transfer's font
    // for accounts, it shrinks rather than lose its ends, and keeps to the
    // light face of the box, clear of its shaded ends.
    m_bankNameBtn_->titleLabel().setFont(gfx::Font::system(12));
    m_bankNameBtn_->setContentEdgeInsets({0, transrows::kBoxEnd, 0, transrows::kBoxEnd});
    m_bankNameBtn_->titleLabel().setAdjustsFontSizeToFitWidth(true);
    m_bankNameBtn_->titleLabel().setMinimumFontSize(10);
    m_dataField_ = makeField("输入转账金额", false);
    // Hidden here once and for all, since layoutSubviews() only leaves the amount row out for type
    // 2 and does not hide the field as it does the password fields.
    m_dataField_->setHidden(transType == 2);
    m_passwordField_ = makeField("输入密码", true);
    m_bankPasswordField_ = makeField("输入密码", true);
    auto button = [&](const char* image, const char* title, void (SMTransView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor());
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        form_->addSubview(made);
        return made;
    };
    submitBtn_ = button("btn_bs.png", transType == 2 ? "查询" : "转账", &SMTransView::submitTrans);
    resetBtn_ = button("btn_back.png", "重置", &SMTransView::clearData);
    retitle();
}

// The controls are held by shared pointers and may outlive the page, while their targets point
// back to it. Unhooking them keeps a late event from reaching a destroyed page.
SMTransView::~SMTransView() {
    for (auto* button : {m_moneyNameBtn_.get(), m_bankNameBtn_.get(), submitBtn_.get(), resetBtn_.get()})
        button->removeTarget(this);
    for (auto* field : {m_dataField_.get(), m_passwordField_.get(), m_bankPasswordField_.get()}) {
        field->removeTarget(this);
        field->setDelegate(nullptr);
    }
}

// The two targets work as a pair: starting to edit raises the form for the keyboard, and the
// return key lowers it again.
std::shared_ptr<ui::TextField> SMTransView::makeField(const std::string& placeholder, bool secure) {
    auto field = ui::View::create<ui::TextField>();
    setTextField(*field, placeholder);
    field->setFont(gfx::Font::boldSystem(18));
    field->setSecureTextEntry(secure);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->addTarget(this, &SMTransView::editStarted, ui::ControlEvents::EditingDidBegin);
    field->addTarget(this, &SMTransView::editReturned, ui::ControlEvents::EditingDidEndOnExit);
    form_->addSubview(field);
    return field;
}

// ---- Rows

void SMTransView::layoutSubviews() {
    const double w = bounds().width();
    // The form keeps its present y, so a layout pass during typing does not undo the lift made for
    // the keyboard.
    form_->setFrame({0, form_->frame().y(), w, bounds().height()});
    std::vector<std::pair<const char*, ui::View*>> rows{{"币种:", m_moneyNameBtn_.get()},
                                                       {"银行:", m_bankNameBtn_.get()}};
    if (transType != 2) rows.push_back({"转账金额:", m_dataField_.get()});
    if (m_bShowZJPwdField_) rows.push_back({"资金密码:", m_passwordField_.get()});
    if (m_bShowBankPwdField_) rows.push_back({"银行密码:", m_bankPasswordField_.get()});
    m_passwordField_->setHidden(!m_bShowZJPwdField_);
    m_bankPasswordField_->setHidden(!m_bShowBankPwdField_);
    // The labels are rebuilt on each pass because the set of rows changes with the password flags;
    // old ones would stay at rows that have moved.
    for (auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    // The y of 7 is an offset within a row: 7 above, 30 for the field and 7 below make up the 44
    // of kRowHeight. The third row (i = 2) starts at 88, so its field sits at 95.
    const gfx::Rect fieldRect{w / 3, 7, w / 2 + 30, 30};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = double(i) * kRowHeight;
        auto label = ui::View::create<ui::Label>();
        label->setText(rows[i].first);
        label->setFont(gfx::Font::boldSystem(18));
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Right);
        label->setFrame({0, y, w / 3 - 4, kRowHeight});
        form_->addSubview(label);
        labels_.push_back(std::move(label));
        rows[i].second->setFrame({fieldRect.x(), y + fieldRect.y(), fieldRect.width(), fieldRect.height()});
    }
    // The buttons follow the last row shown: a transfer with both passwords has five rows, giving
    // 5 * 44 + 2 = 222, and a balance query without passwords has two, giving 90. They stand 10 to
    // each side of the middle.
    const double buttonY = double(rows.size()) * kRowHeight + 2;
    submitBtn_->setFrame({w / 2 - 10 - w / 3, buttonY, w / 3, 30});
    resetBtn_->setFrame({w / 2 + 10, buttonY, w / 3, 30});
}

// ---- Bank links

void SMTransView::prepareSomething() {
    // The password rows are first set from whatever links the store already holds; the counter is
    // asked only when it holds none.
    setPwdFlag();
    if (!TradeDataBase::sharedInstance().isHadFundTransfer()) sendTransInfo();
}

void SMTransView::sendTransInfo() {
    // Asked once per page: an empty answer would otherwise be asked again
    // at every reset, without end.
    if (askedForLinks_) return;
    askedForLinks_ = true;
    TradeRequester::Options quiet;
    quiet.onFailure = [](const std::string&) {};
    requests().send(kTransInfoKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 20).session(),
                    [this](const ZELTCRS::List& sets) { readTransInfo(sets); }, quiet);
}

void SMTransView::readTransInfo(const ZELTCRS::List& sets) {
    // An answer without a first set changes nothing and shows no message.
    if (!trade::setAt(sets, 0)) return;
    auto& store = TradeDataBase::sharedInstance();
    store.readFundTransferData(sets[0]);
    if (!store.isHadFundTransfer())
        showAlertMsg(TradeAlerts::kTipTitle, "您尚未开通银证转账，请到营业部办理。",
                     std::string(TradeAlerts::kCloseButton));
    // Comes after the store is filled, because the selection, password rows and titles are all
    // worked out from it again.
    resetViews();
}

void SMTransView::resetViews() {
    // Both indices return to 0 before setPwdFlag() and retitle(), which resolve the selection
    // through them.
    m_nMoneySelectIndex = 0;
    m_nBankSelectIndex = 0;
    if (!TradeDataBase::sharedInstance().isHadFundTransfer()) sendTransInfo();
    setPwdFlag();
    m_passwordField_->setText("");
    m_bankPasswordField_->setText("");
    retitle();
}

// Type 0 gives "1", type 1 gives "2" and any other type "4". The same value finds the link's
// password flags and goes out with a transfer, so the rows shown belong to the operation sent.
std::string SMTransView::selectedBankTranType() const {
    return std::to_string(transType == 0 ? 1 : transType == 1 ? 2 : 4);
}

// The index is checked against the list as it is now. With an empty list index 0 is already out of
// range, so the result is nullopt and callers must expect no selection.
std::optional<std::string> SMTransView::selectedMoneyType() const {
    const auto money = TradeDataBase::sharedInstance().getShowMoneyArray();
    if (m_nMoneySelectIndex < 0 || std::size_t(m_nMoneySelectIndex) >= money.size()) return std::nullopt;
    return money[std::size_t(m_nMoneySelectIndex)].moneytype;
}

// The bank index counts only within the banks of the selected currency, so it means nothing once
// the currency changes.
std::optional<FundTransferInfo> SMTransView::selectedEntry() const {
    const auto money = selectedMoneyType();
    if (!money) return std::nullopt;
    const auto banks = TradeDataBase::sharedInstance().getShowBankArrayByMoneyType(*money);
    if (m_nBankSelectIndex < 0 || std::size_t(m_nBankSelectIndex) >= banks.size()) return std::nullopt;
    return banks[std::size_t(m_nBankSelectIndex)];
}

// Both passwords are asked for unless a matching link says otherwise, so a page without links
// shows both rows. A flag that atoi reads as 0 hides its row: "0" does, "1" does not.
void SMTransView::setPwdFlag() {
    m_bShowZJPwdField_ = m_bShowBankPwdField_ = true;
    if (const auto entry = selectedEntry()) {
        if (const auto match = TradeDataBase::sharedInstance().getFundTransferInfoByBankcode(
                entry->bankcode, entry->moneytype, selectedBankTranType(), entry->fundid)) {
            auto isZero = [](const std::string& flag) { return std::atoi(flag.c_str()) == 0; };
            m_bShowZJPwdField_ = !isZero(match->fundpwdflag);
            m_bShowBankPwdField_ = !isZero(match->bankpwdflag);
        }
    }
    // A hidden field is emptied, so a password typed for one bank does not linger unseen after
    // switching to another.
    if (!m_bShowZJPwdField_) m_passwordField_->setText("");
    if (!m_bShowBankPwdField_) m_bankPasswordField_->setText("");
    setNeedsLayout();
}

std::string SMTransView::bankTitle(const FundTransferInfo& entry) {
    return entry.bankname + "-" + TradeDataBase::getBankName(entry.fundid, entry.fundseq).value_or("");
}

// With no selection the buttons get empty titles. The bank title set here is also the text
// submitTrans() quotes in its confirmation, so it must be renewed whenever the selection changes.
void SMTransView::retitle() {
    const auto money = selectedMoneyType();
    const auto entry = selectedEntry();
    setButtonTitle(*m_moneyNameBtn_, TradeDataBase::getMoneyName(money).value_or(""), gfx::Color::black());
    setButtonTitle(*m_bankNameBtn_, entry ? bankTitle(*entry) : std::string(), gfx::Color::black());
}

// ---- Lists

void SMTransView::showMoneyList() {
    const auto money = TradeDataBase::sharedInstance().getShowMoneyArray();
    if (money.empty()) return;
    // The list is captured by copy, because the row texts may be read after this method has
    // returned.
    RowTexts names(money.size(), [money](std::size_t row) {
        return TradeDataBase::getMoneyName(money[row].moneytype).value_or("");
    });
    showListSheet(kMoneySheetTag, "选择银行账号", std::move(names), [this](int row) {
        // A negative row is no choice. Picking the current currency again also stops here, which
        // keeps the chosen bank from falling back to the first.
        if (row < 0 || row == m_nMoneySelectIndex) return;
        m_nMoneySelectIndex = row;
        // An index from the old currency could name another bank or run past the end of the new
        // list.
        m_nBankSelectIndex = 0;
        retitle();
        setPwdFlag();
    }, m_nMoneySelectIndex);
}

void SMTransView::showBankList() {
    const auto money = selectedMoneyType();
    // Without a currency there is no list of banks to offer, so no sheet opens.
    if (!money) return;
    const auto banks = TradeDataBase::sharedInstance().getShowBankArrayByMoneyType(*money);
    RowTexts titles(banks.size(), [banks](std::size_t row) { return bankTitle(banks[row]); });
    showListSheet(kBankSheetTag, "选择银行账号", std::move(titles), [this](int row) {
        if (row < 0 || row == m_nBankSelectIndex) return;
        m_nBankSelectIndex = row;
        retitle();
        // Each link has its own password flags, so a new bank can add or remove rows.
        setPwdFlag();
    }, m_nBankSelectIndex);
}

// ---- Typing

bool SMTransView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) {
    // Both password fields take letters and digits; the rules below are for the amount alone.
    if (&field != m_dataField_.get())
        return trade::acceptsChange(field, range, replacement, trade::InputRule::LettersAndDigits);
    // A point typed first becomes "0.". Returning false keeps the field from adding the typed
    // point a second time.
    if (replacement == "." && field.text().empty()) {
        field.setText("0.");
        return false;
    }
    // At most two decimals (three for US dollars), counted on the whole
    // text: with them typed no digit goes in anywhere, before the point too.
    const int decimals = selectedMoneyType() == std::optional<std::string>("2") ? 3 : 2;
    const std::string& text = field.text();
    const auto point = text.find('.');
    // The difference counts the point too: "12.3" gives 4 - 2 = 2, so one more digit may go in,
    // while "12.34" gives 5 - 2 = 3 and is refused. Deletions and the return key skip this test,
    // otherwise a full amount could be neither corrected nor finished.
    if (point != std::string::npos && point >= 1 && !replacement.empty() && replacement.back() != '\n' &&
        text.size() - point > std::size_t(decimals))
        return false;
    return trade::acceptsChange(field, range, replacement, trade::InputRule::Price, 0, decimals);
}

// Takes the height to rise by; 0 brings the form back down.
void SMTransView::slideForm(double by) {
    if (by > 0)
        liftForKeyboard(*form_, -by);
    else
        dropFromKeyboard();
}

void SMTransView::editStarted(ui::TextField* field) {
    if (field == m_dataField_.get()) slideForm(30);
    else if (field == m_passwordField_.get()) slideForm(transType == 2 ? 30 : 80);
    // Below the amount and the fund password the bank password sits a row
    // lower than 80 can lift it clear of the keyboard: it rises a row more.
    else if (field == m_bankPasswordField_.get() && transType != 2 && m_bShowZJPwdField_) slideForm(80 + kRowHeight);
    else if (field) slideForm(80);
}

void SMTransView::editReturned(ui::TextField* field) {
    if (field) field->resignFirstResponder();
    slideForm(0);
}

// ---- Submit

std::optional<std::string> SMTransView::amountRefusal(const std::string& amount) {
    // Looks for a digit other than zero instead of converting the text: "0.00" has none and is
    // refused, "0.05" passes because of its 5.
    if (amount.empty()) return std::string("请输入转账金额");
    // "0", "0." and "." move nothing: refused before they reach the counter.
    if (amount.find_first_of("123456789") == std::string::npos) return std::string("转账金额必须大于0");
    return std::nullopt;
}

// Checks run from the selection to the passwords to the amount, and the first failure ends the
// method. Only password rows on show are required, as a hidden field is always empty.
void SMTransView::submitTrans() {
    auto& store = TradeDataBase::sharedInstance();
    if (!store.isHadFundTransfer()) return;
    const auto entry = selectedEntry();
    auto tip = [this](const std::string& text) {
        showAlertMsg(TradeAlerts::kTipTitle, text, std::string(TradeAlerts::kCloseButton));
    };
    if (!selectedMoneyType()) return tip("选择币种有误");
    if (!entry) return tip("选择银行有误");
    if (m_bShowZJPwdField_ && m_passwordField_->text().empty()) return tip("请输入资金密码");
    if (m_bShowBankPwdField_ && m_bankPasswordField_->text().empty()) return tip("请输入银行密码");
    // The balance query leaves before the amount check, because its page has no amount to fill in.
    if (transType == 2) return sendBalance();
    if (auto refusal = amountRefusal(m_dataField_->text())) return tip(*refusal);
    const std::string message = std::string("业务类别:") + (transType == 0 ? "银行转证券" : "证券转银行") +
                                "\n        银行:" + m_bankNameBtn_->titleForState(ui::ControlState::Normal).value_or("") +
                                "\n        币种:" + TradeDataBase::getMoneyName(entry->moneytype).value_or("") +
                                "\n转账金额:" + m_dataField_->text() + "\n确认提交委托?";
    showConfirmAlert("银证转账交易确认", message, "确定", gfx::Color::red());
    // The tag is how alertView() tells this confirmation from the page's other alerts. Without it,
    // pressing the confirm button would send nothing.
    if (auto* alert = m_baseAlert()) alert->setTag(transType == 0 ? 11 : 12);
}

// Both tags lead to the same call, since sendTransfer() takes the direction from transType and not
// from the alert.
void SMTransView::alertView(ui::AlertView& alert, int buttonIndex) {
    if ((alert.tag() == 11 || alert.tag() == 12) && buttonIndex == 0) sendTransfer();
}

void SMTransView::sendTransfer() {
    // The selection is looked up again after the confirmation, and nothing is sent if it no longer
    // resolves.
    const auto entry = selectedEntry();
    if (!entry) return;
    TradeRequestText text;
    text.functions(500, 21)
        .session(TradeDataBase::sharedInstance().getNewErStringByFundid(entry->fundid))
        .pair("moneytype", entry->moneytype)
        .pair("bankcode", entry->bankcode)
        .pair("tranamt", m_dataField_->text())
        .pair("banktrantype", selectedBankTranType());
    // A password that is not required is left out of the request altogether, unlike in
    // sendBalance(), which sends its pair with an empty value.
    if (m_bShowZJPwdField_) text.pair("fundpwd", m_passwordField_->text());
    if (m_bShowBankPwdField_) text.pair("bankpwd", m_bankPasswordField_->text());
    requests().submit(
        kBankTransKey, confirmedNote("银证转账查询", transferTeller()), text,
        [this](const ZELTCRS::List& sets) { readResult(sets, true); }, TradeRequester::Options::fullWidth());
}

void SMTransView::sendBalance() {
    const auto entry = selectedEntry();
    if (!entry) return;
    requests().send(kBalanceKey, TradeNetwork::kQueryTries,
                    TradeRequestText()
                        .functions(500, 116)
                        .session(TradeDataBase::sharedInstance().getNewErStringByFundid(entry->fundid))
                        .pair("moneytype", entry->moneytype)
                        .pair("bankcode", entry->bankcode)
                        .pair("fundpwd", m_bShowZJPwdField_ ? m_passwordField_->text() : std::string())
                        .pair("bankpwd", m_bShowBankPwdField_ ? m_bankPasswordField_->text() : std::string()),
                    [this](const ZELTCRS::List& sets) { readResult(sets, false); }, TradeRequester::Options::fullWidth());
}

// For a balance query the answer's content is not read: the customer is only told where to look up
// the result. Either way the fields are emptied, so another transfer needs its amount and
// passwords typed again.
void SMTransView::readResult(const ZELTCRS::List& sets, bool transfer) {
    if (!transfer) {
        showAlertMsg(TradeAlerts::kTipTitle, "请求已提交，请到转账查询功能查询结果。",
                     std::string(TradeAlerts::kCloseButton));
    } else {
        tellAnswer(kBankTransKey, transferTeller(), sets);
    }
    clearData();
}

// The returned function captures nothing from the page, so it can be kept and called independently
// of it. Only an answer with a record counts as accepted and has its "sno" quoted; a missing set
// or an empty one gives kUnknownResult.
TradeSubmitTeller SMTransView::transferTeller() {
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        if (!set || !set->fetchFirst()) return {TradeAlerts::kTipTitle, kUnknownResult, false};
        return {TradeAlerts::kTipTitle, "转账委托已提交,委托号为:" + set->toStringWithFieldName("sno"), true};
    };
}

// Empties the typed texts but leaves the currency and bank as chosen; resetViews() is what returns
// those to the first entries. Every field gives up the focus before the form is lowered, so the
// keyboard does not stay open over it.
void SMTransView::clearData() {
    for (auto* field : {m_dataField_.get(), m_passwordField_.get(), m_bankPasswordField_.get()}) {
        field->setText("");
        field->resignFirstResponder();
    }
    slideForm(0);
}
