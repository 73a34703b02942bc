/*
 * Moves shares between a customer's ordinary and credit accounts, reusing the sell side of the
 * collateral form with its own rows. A stock code leads to sendQueryTradeInfo, whose reply sets
 * the name, unit and maximum and picks both accounts by the stock's market. Changing the direction
 * with a six-character code asks for the maximum again. verifyInput leads through confirmOrder to
 * submitTransfer, and readSubmit clears the form once the outcome is known. The direction,
 * transferOut_, is shared by all the requests: 0 moves in, 1 moves out.
 */
#include "trade/margin/SMStockTransView.h"

#include "foundation/Date.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

constexpr const char* kOperation = "股份划转";
constexpr const char* kDirections[] = {"划入信用账户", "划出信用账户"};

std::string accountTitle(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

// Gives null for a negative index or one past the end, so an empty list gives null for every
// index. The pointer leads into the list and must not be kept beyond it.
const AccountInfo* accountAt(const std::vector<AccountInfo>& accounts, int index) {
    return index >= 0 && index < int(accounts.size()) ? &accounts[std::size_t(index)] : nullptr;
}

// Type 1 means the credit accounts and any other value the ordinary ones; the getters by type
// below use the same coding.
const std::vector<AccountInfo>& accountsOfType(int type) {
    const auto& store = TradeDataBase::sharedInstance();
    return type == 1 ? store.account() : store.accountPT();
}

// The null test has to come first. Callers read fields straight after a true result, relying on
// fetchFirst() having succeeded.
bool hasFirstRecord(ZELTCRS* set) {
    return set && set->fetchFirst() && set->rowsAffected() > 0;
}

} // namespace

SMStockTransView::SMStockTransView(const gfx::Rect& frame, int)
    : SMStockBSView(frame, 1,
                    {"划转方向:", "信用股东:", "普通股东:", "证券代码:", "证券名称:", "最大可划:", "划转数量:", " "}) {
    // Makes a choice button whose tap calls a method of this object. The button then refers to
    // this, which is why the destructor removes the targets.
    auto choice = [this](const std::string& title, void (SMStockTransView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::black(), gfx::Font::system(12));
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return button;
    };
    transDirBtn_ = choice(kDirections[0], &SMStockTransView::showTransDirList);
    creditAccountBtn_ = choice("设置信用股东账户", &SMStockTransView::showCreditAccountList);
    // The form's own account button holds the ordinary account here.
    accountInfoBtn_->removeTarget(this);
    // The earlier target is removed first; otherwise a tap would also run the action the form gave
    // this button.
    accountInfoBtn_->addTarget(this, &SMStockTransView::showOrdinaryAccountList, ui::ControlEvents::TouchUpInside);
    // This form offers no pick list, so the button is taken away where there is one.
    if (auto* picker = ccButton()) picker->removeFromSuperview();
    setFunButtonTitle("划转下单");
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_sell.png"), ui::ControlState::Normal);
    // Starts with the first account of each list. If a list is empty the setter returns early, and
    // the credit button keeps its prompt as title.
    setCreditAccount(0);
    setOtherAccount(0);
    reloadRows();
}

SMStockTransView::~SMStockTransView() {
    // The account button belongs to the base and the others are shared, so each can outlive this
    // part of the object and must not call back into it.
    for (auto* button : {transDirBtn_.get(), creditAccountBtn_.get(), accountInfoBtn_.get()})
        if (button) button->removeTarget(this);
}

double SMStockTransView::keyboardRaise(const ui::TextField& field) const {
    // The code field sits in row 3 here, two rows lower than in the collateral forms, so it takes
    // the raise named for the price field.
    if (&field == stockCodeField_.get()) return kPriceRaise;
    return SMStockBSView::keyboardRaise(field);
}

// The cases must follow the order of the labels given in the constructor. Row 7, the blank label,
// passes a null widget on.
std::shared_ptr<ui::View> SMStockTransView::getCellAtIndexPath(int row) {
    std::shared_ptr<ui::View> widget;
    switch (row) {
    case 0: widget = transDirBtn_; break;
    case 1: widget = creditAccountBtn_; break;
    case 2: widget = accountInfoBtn_; break;
    case 3: widget = stockCodeField_; break;
    case 4: widget = stockNameLabel_; break;
    case 5: widget = maxVolumnLabel_; break;
    case 6: widget = stockVolumnField_; break;
    default: break;
    }
    return rowWithWidget(row, widget);
}

// ---- Direction and accounts ---------------------------------------------------------------

std::string SMStockTransView::directionTitle() const {
    return kDirections[transferOut_ == 1 ? 1 : 0];
}

void SMStockTransView::showTransDirList() {
    showListSheet(kDirectionSheetTag, "选择划转方向", {kDirections[0], kDirections[1]},
                  [this](int row) { chooseDirection(row); });
}

void SMStockTransView::chooseDirection(int direction) {
    // Picking the direction already set ends here, so it sends no request. The range test keeps
    // transferOut_ at 0 or 1, which the requests send as creditflag.
    if (direction < 0 || direction > 1 || direction == transferOut_) return;
    transferOut_ = direction;
    setButtonTitle(*transDirBtn_, directionTitle(), gfx::Color::black(), gfx::Font::system(12));
    // The maximum depends on the account the shares leave, so a new direction makes the shown
    // figure stale. The name and unit stay valid and are not asked for again.
    if (stockCode().size() == 6) sendMaxVolumn();
}

void SMStockTransView::showCreditAccountList() {
    std::vector<std::string> items;
    // The titles keep the order of the account list, so the row picked can serve directly as the
    // index for setCreditAccount.
    for (const auto& account : accountsOfType(1)) items.push_back(accountTitle(account));
    showListSheet(kCreditAccountSheetTag, "选择信用股东账户", items, [this](int row) { setCreditAccount(row); });
}

void SMStockTransView::showOrdinaryAccountList() {
    std::vector<std::string> items;
    for (const auto& account : accountsOfType(0)) items.push_back(accountTitle(account));
    showListSheet(kOrdinaryAccountSheetTag, "选择普通股东账户", items, [this](int row) { setOtherAccount(row); });
}

void SMStockTransView::setCreditAccount(int index) {
    const AccountInfo* account = accountAt(accountsOfType(1), index);
    // An index outside the list leaves both the selection and the title as they were.
    if (!account) return;
    creditAccountIndex_ = index;
    setButtonTitle(*creditAccountBtn_, accountTitle(*account), gfx::Color::black(), gfx::Font::system(12));
}

void SMStockTransView::setOtherAccount(int index) {
    const AccountInfo* account = accountAt(accountsOfType(0), index);
    if (!account) return;
    // The form's own account index holds the ordinary account here; the credit one has
    // creditAccountIndex_.
    m_nAccountIndex = index;
    setButtonTitle(*accountInfoBtn_, accountTitle(*account), gfx::Color::black());
}

// The first account of the market wins, and without a match the present choice stays. With markets
// 1, 2, 2 in the list, market 2 selects index 1.
void SMStockTransView::setCreditAccountByMarket(std::int32_t market) {
    const auto& accounts = accountsOfType(1);
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market) return setCreditAccount(int(i));
}

void SMStockTransView::setPTAccountByMarket(std::int32_t market) {
    const auto& accounts = accountsOfType(0);
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].marketCode == market) return setOtherAccount(int(i));
}

// Returns the account's secuid, not its market name, or an empty string when the index matches no
// account.
std::string SMStockTransView::getSelectedAccountNameByType(int type) const {
    const AccountInfo* account = accountAt(accountsOfType(type), type == 1 ? creditAccountIndex_ : m_nAccountIndex);
    return account ? account->secuid : std::string();
}

// Gives 0 when there is no such account, so a caller cannot tell that from an account whose market
// code is 0.
std::int32_t SMStockTransView::getSelectedAccountMarketByType(int type) const {
    const AccountInfo* account = accountAt(accountsOfType(type), type == 1 ? creditAccountIndex_ : m_nAccountIndex);
    return account ? account->marketCode : 0;
}

// ---- Requests -----------------------------------------------------------------------------

void SMStockTransView::sendQueryTradeInfo() {
    // Emptied before asking, so a maximum shown before the new reply does not carry the previous
    // stock's unit.
    unit_.clear();
    requests().send(kTransStockInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 4, true).session().pair("stkcode", stockCode())
                        .pair("bsflag", transferOut_ ? "0t" : "0s").pair("price", "").pair("creditid", "0")
                        .pair("creditflag", transferOut_),
                    forCurrentCode([this](const ZELTCRS::List& sets) { readStockInfo(sets); }),
                    quietOptions());
}

void SMStockTransView::readStockInfo(const ZELTCRS::List& sets) {
    ZELTCRS* info = trade::setAt(sets, 0);
    // A reply without a record leaves the name, maximum and accounts untouched.
    if (!hasFirstRecord(info)) return;
    const std::int32_t classid = info->toIntWithFieldName("classid");
    // Both ends count: classes 104 and 107 use "张", while 103 and 108 use "股".
    isZq_ = classid >= 104 && classid <= 107;
    unit_ = isZq_ ? "张" : "股";
    m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
    m_maxVolumnLabel().setText(info->toStringWithFieldName("num") + unit_);
    const std::int32_t market = info->toIntWithFieldName("market");
    // Both accounts follow the stock's market, because the maximum query and the order send the
    // selected account's market and secuid along with the code.
    setCreditAccountByMarket(market);
    setPTAccountByMarket(market);
    deciLen_ = info->toIntWithFieldName("precision");
    showQuoteLevels(*info, sets, deciLen_);
}

void SMStockTransView::sendMaxVolumn() {
    // The shares leave the ordinary account moving in, the credit account
    // moving out.
    const int source = transferOut_ ? 1 : 0;
    // The secuid and the market come from the same source account. Moving in, "0s" goes with
    // creditflag 0 and the ordinary account; moving out, "0t" goes with 1 and the credit account.
    requests().send(kTransMaxKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 181, true).session().pair("stkcode", stockCode())
                        .pair("bsflag", transferOut_ ? "0t" : "0s").pair("price", "")
                        .pair("secuid", getSelectedAccountNameByType(source))
                        .pair("market", getSelectedAccountMarketByType(source)).pair("creditid", "0")
                        .pair("creditflag", transferOut_),
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // Without a record the maximum becomes 0, so the figure for the other
                        // direction does not stay on screen. With unit "股" the label reads "0股".
                        const std::string qty = hasFirstRecord(set) ? set->toStringWithFieldName("maxstkqty") : "0";
                        m_maxVolumnLabel().setText(qty + unit_);
                    }),
                    quietOptions());
}

// ---- Checks, confirmation, submit ---------------------------------------------------------

void SMStockTransView::verifyInput() {
    // The word passed in completes the quantity prompt, which reads "请输入委托数量".
    if (refuseCodeOrQuantity("委托")) return;
    const std::string& code = stockCode();
    // Both accounts are listed whichever way the shares move, so the customer sees source and
    // target together with the direction.
    const std::string message = std::string("操作类别:") + kOperation + "\n划转方向:" + directionTitle() +
                                "\n信用股东:" + getSelectedAccountNameByType(1) +
                                "\n普通股东:" + getSelectedAccountNameByType(0) + "\n证券代码:" + code +
                                "\n证券名称:" + m_stockNameLabel().text() + "\n委托数量:" + quantityText() +
                                "\n\n是否确认以上" + kOperation + "委托?";
    confirmOrder(std::string(kOperation) + "交易确认", message, kOperation, kSellColor, [this] { submitTransfer(); });
}

// The ordertime is the present time in whole seconds since 1970; the cast drops the fraction. The
// price is sent empty, as a transfer has none.
void SMStockTransView::submitTransfer() {
    // The order goes to the credit account whichever way the shares move.
    const TradeRequestText text =
        TradeRequestText().functions(500, 6, true).session().pair("bsflag", transferOut_ ? "0t" : "0s")
            .pair("qty", quantityText()).pair("stkcode", stockCode()).pair("price", "")
            .pair("market", getSelectedAccountMarketByType(1)).pair("secuid", getSelectedAccountNameByType(1))
            .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()))
            .pair("creditid", "0").pair("creditflag", transferOut_);
    // The teller given here is made by the same function that readSubmit uses, so both judge the
    // answer by the same rule.
    requests().submit(kTransSubmitKey, confirmedNote(kOrderCheckIn, transferTeller()), text,
                      [this](const ZELTCRS::List& sets) { readSubmit(sets); });
}

TradeSubmitTeller SMStockTransView::transferTeller() {
    // Without its number the order is not known to be placed: the next
    // transfer asks first.
    return trade::numberedAnswer("委托已提交,委托序号为", "ordersno", kUnknownResult, true);
}

void SMStockTransView::readSubmit(const ZELTCRS::List& sets) {
    // While the outcome is unknown the method stops here and the fields keep what was entered.
    if (!tellAnswer(kTransSubmitKey, transferTeller(), sets).known) return;
    // The tag is set after tellAnswer has dealt with the answer, and only if there is an alert to
    // mark.
    if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
    clearData();
}

void SMStockTransView::clearData() {
    SMStockBSView::clearData();
    unit_.clear();
    if (!creditAccountBtn_) return; // still being built
    // Returns to the first account of each list, undoing a choice made by market. The direction is
    // kept for the next transfer.
    setCreditAccount(0);
    setOtherAccount(0);
}
