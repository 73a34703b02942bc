/*
 * Turns a stock code into a checked and confirmed order. A code, typed or handed in through
 * setStockCode, sends a stock-information request; its reply picks the account, fills name, price
 * and maximum, and sets the flags behind wording, unit and decimals. After that, a new price on a
 * buy or a new account on a sell refreshes only the maximum. m_strSecuCode and m_strStkQty carry a
 * picked position across the request, while m_strOldPrice stops repeat lookups at one price.
 * actionOK checks and asks, alertView sends, and readOrderReply clears the form once the answer is
 * known.
 */
#include "trade/stock/StockTransferBSView.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Date.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/framework/SMTradeFunStockBSView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "trade/framework/UICustomPicker.h"
#include "trade/stock/StockPositionPicker.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Indexed by page number, so the order matters: even entries are buys and odd ones sells, matching
// bsView % 2 in the constructor. Page 3, a sell, sends 1H.
const char* const kFlags[] = {"1E", "1F", "1G", "1H", "1I", "1J"};
// Room kept under the rows: a 32-high button with 8 above and 8 below, since layoutSubviews starts
// the buttons at H - 40 and ends the rows at H - 48.
constexpr double kButtonsRoom = 32 + 16;
constexpr double kFieldHeight = 26;

const std::vector<AccountInfo>& accounts() {
    return TradeDataBase::sharedInstance().account();
}

std::string fieldText(const ZELTCRS& set, const char* name) {
    return set.toStringWithFieldName(name);
}

} // namespace

StockTransferBSView::StockTransferBSView(const gfx::Rect& frame, int bsView)
    : StockTransferBaseView(frame, bsView), m_bsType(bsView % 2) {
    // The rows must come first: line_ is zero until buildRows has counted them, and the next line
    // divides by it.
    buildRows();
    const double d = (frame.height() - kTitleBarHeight - kButtonsRoom) / line_;
    // Lines the panel's top up with the first row's control, using the same centring as
    // layoutSubviews.
    panelTop_ = kTitleBarHeight + (d > kFieldHeight ? (d - kFieldHeight) / 2 : 0);
    panel_ = ui::View::create<KTUIStockbsOrderView>(gfx::Rect{208, panelTop_, 110, bsView == 5 ? 194.0 : 200.0}, true,
                                                   false);
    panel_->setBtnAction(false);
    addSubview(panel_);

    okBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    okBtn_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*okBtn_, titleOf(bsView), gfx::Color::whiteColor(), gfx::Font::system(20));
    okBtn_->addTarget(this, &StockTransferBSView::actionOK, ui::ControlEvents::TouchUpInside);
    addSubview(okBtn_);
    resetBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    resetBtn_->setBackgroundImage(gfx::Image::named("btn_back.png"), ui::ControlState::Normal);
    setButtonTitle(*resetBtn_, "重置", gfx::Color::whiteColor());
    resetBtn_->addTarget(this, &StockTransferBSView::reset, ui::ControlEvents::TouchUpInside);
    addSubview(resetBtn_);
}

StockTransferBSView::~StockTransferBSView() {
    // Reply handlers hold a captured this, so the requests are cancelled while the form's members
    // still exist.
    requests().cancelAll();
}

// ---- Rows ------------------------------------------------------------------------------

std::shared_ptr<ui::TextField> StockTransferBSView::makeField(const std::string& placeholder) {
    auto field = ui::View::create<ui::TextField>();
    setTextField(*field, placeholder);
    // Fields built here share three handlers, which tell them apart by comparing pointers with the
    // members.
    field->addTarget(this, &StockTransferBSView::textFieldEditExit, ui::ControlEvents::EditingDidEndOnExit);
    field->addTarget(this, &StockTransferBSView::textFieldEditChanged, ui::ControlEvents::EditingChanged);
    field->addTarget(this, &StockTransferBSView::textFieldEditStart, ui::ControlEvents::EditingDidBegin);
    return field;
}

// Appends a row at index line_, then moves line_ on. labels_ and controls_ grow together, so one
// index finds both. A caller that needs its row later must save line_ before this call, as
// buildRows does for price, maximum and quantity.
void StockTransferBSView::addRow(const std::string& text, const std::shared_ptr<ui::View>& control) {
    auto label = ui::View::create<ui::Label>();
    label->setText(text);
    label->setFont(gfx::Font::boldSystem(14));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTag(line_);
    control->setTag(line_);
    addSubview(label);
    addSubview(control);
    labels_.push_back(label);
    controls_.push_back(control);
    ++line_;
}

// Row numbers differ between forms, because funds are shown only on buys and the seat only on
// deal-confirm pages. A buy has price 3, funds 4, maximum 5 and quantity 6; a sell has price 3,
// maximum 4 and quantity 5. Code that needs a row must therefore use the saved numbers, not
// constants.
void StockTransferBSView::buildRows() {
    accountBox_ = ui::View::create<KTUICombobox>(gfx::Rect{0, 0, 124, kFieldHeight});
    // Entries follow the order of accounts(), so an index in the box is also an index into that
    // list.
    for (const auto& account : accounts()) accountBox_->addText(account.marketName + " " + account.secuid + "  ");
    accountBox_->setSelected(0);
    // Set after the first selection, so that selection cannot reach valueChange while codeField_
    // is still null.
    accountBox_->setDelegate(this);
    addRow("股东代码:", accountBox_);

    codeField_ = makeField("输入代码");
    if (!isBuy()) {
        ccBtn_ = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        setButtonTitle(*ccBtn_, "持", gfx::Color::black());
        ccBtn_->addTarget(this, &StockTransferBSView::showCCPicker, ui::ControlEvents::TouchUpInside);
        codeField_->addSubview(ccBtn_);
    }
    addRow("证券代码:", codeField_);

    auto valueLabel = [] {
        auto label = ui::View::create<ui::Label>();
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        return label;
    };
    nameLabel_ = valueLabel();
    addRow("证券名称:", nameLabel_);
    priceField_ = makeField("输入价格");
    priceRow_ = line_;
    addRow("", priceField_);
    // Created on sell forms too, though not shown there, because clearOutputs writes to it without
    // a check.
    fundLabel_ = valueLabel();
    if (isBuy()) addRow("可用资金:", fundLabel_);
    maxLabel_ = valueLabel();
    maxRow_ = line_;
    addRow("", maxLabel_);
    volumeField_ = makeField("输入数量");
    volumeRow_ = line_;
    addRow("", volumeField_);
    if (isDealConfirm()) {
        seatField_ = makeField("");
        orderField_ = makeField("");
        orderLabel_ = ui::View::create<ui::Label>();
        orderLabel_->setText("约定号:");
        orderLabel_->setFont(gfx::Font::boldSystem(14));
        orderLabel_->setTextColor(gfx::Color::whiteColor());
        orderLabel_->setBackgroundColor(gfx::Color::clear());
        // The agreement number shares the seat's row but is not in labels_ or controls_, so
        // layoutSubviews places it by hand. Its tag is taken before addRow moves line_ on, which
        // gives both the same row number.
        orderLabel_->setTag(line_);
        orderField_->setTag(line_);
        addSubview(orderLabel_);
        addSubview(orderField_);
        addRow("对方席位:", seatField_);
    }
    // Price, maximum and quantity were added with blank labels; they get their text here, once all
    // three row numbers are known.
    setLabelsWording();
}

// The wording depends on the side and on m_isNhg, so this must run again whenever that flag may
// have changed; readStockInfo does so whether or not a record came.
void StockTransferBSView::setLabelsWording() {
    const bool buy = isBuy();
    labels_[std::size_t(priceRow_)]->setText(m_isNhg ? (buy ? "融资价格:" : "融券价格:") : (buy ? "买入价格:" : "卖出价格:"));
    labels_[std::size_t(maxRow_)]->setText(m_isNhg ? "最大可融:" : (buy ? "最大可买:" : "最大可卖:"));
    labels_[std::size_t(volumeRow_)]->setText(m_isNhg ? (buy ? "融资数量:" : "融券数量:")
                                                      : (buy ? "买入数量:" : "卖出数量:"));
}

void StockTransferBSView::layoutSubviews() {
    StockTransferBaseView::layoutSubviews();
    const double W = bounds().width();
    const double H = bounds().height();
    const double d = (H - kTitleBarHeight - kButtonsRoom) / line_;
    // A control takes at most 26 of its row's height d and is centred in what is left. With d = 40
    // it is 26 high and 7 down; with d = 20 it fills the row and offset is 0.
    const double h = std::min(d, kFieldHeight);
    const double offset = d > kFieldHeight ? (d - kFieldHeight) / 2 : 0;
    for (int row = 0; row < line_; ++row) {
        const double y = kTitleBarHeight + row * d;
        labels_[std::size_t(row)]->setFrame({4, y, 68, d});
        controls_[std::size_t(row)]->setFrame({72, y + offset, 124, h});
    }
    if (ccBtn_) {
        // The button is a child of the code field, so its frame is in the field's coordinates: at
        // full height it is 22 square, starting at 94 of 124.
        const double side = h - 4;
        ccBtn_->setFrame({124 - 30, 2, side, side});
    }
    if (isDealConfirm()) {
        // The seat is the last row, hence line_ - 1. The loop above gave its field a width of 124;
        // it is cut to 80 to make space for the agreement number.
        const double y = kTitleBarHeight + (line_ - 1) * d;
        // The agreement number keeps a margin from the form's right edge,
        // so its border shows whole.
        seatField_->setFrame({72, y + offset, 80, h});
        orderLabel_->setFrame({158, y, 54, d});
        orderField_->setFrame({212, y + offset, std::max(0.0, std::min(100.0, W - 212 - 8)), h});
    }
    const double okWidth = isDealConfirm() ? 140 : 112;
    // Centres the pair as if both buttons were okWidth wide. With W = 320, x is 42 normally and 14
    // on deal-confirm forms, and the reset button starts at 166 in both cases.
    const double x = (W - 2 * okWidth - 12) / 2;
    okBtn_->setFrame({x, H - 40, okWidth, 32});
    resetBtn_->setFrame({x + okWidth + 12, H - 40, 112, 32});
}

// ---- Callers -----------------------------------------------------------------------------

void StockTransferBSView::setStockCode(const std::string& code, const std::string& price, const std::string& secuid,
                                       const std::string& stkqty) {
    // Kept for readStockInfo, which takes the account and maximum from them and then clears them.
    // Setting them before reset works because reset leaves both alone.
    if (!isBuy()) {
        m_strSecuCode = secuid;
        m_strStkQty = stkqty;
    }
    reset();
    if (trade::doubleValue(price) > 0) {
        priceField_->setText(price);
        // This price goes out with the stock-information request, so it is noted as already asked;
        // pressing Done on it unchanged sends no second lookup.
        m_strOldPrice = price;
    }
    codeField_->setText(code);
    sendStockInfo();
}

void StockTransferBSView::setStockCode(const std::string& code, const std::string& price, const std::string& secuid,
                                       const std::string& stkqty, const std::string& seat,
                                       const std::string& promiseno) {
    if (!isBuy()) m_strSecuCode = secuid;
    reset();
    if (trade::doubleValue(price) > 0) {
        priceField_->setText(price);
        m_strOldPrice = price;
    }
    if (isDealConfirm()) {
        seatField_->setText(seat);
        orderField_->setText(promiseno);
    }
    codeField_->setText(code);
    sendStockInfo();
}

void StockTransferBSView::setStockCode(const std::string& code) {
    reset();
    codeField_->setText(code);
    sendStockInfo();
}

std::string StockTransferBSView::GetOrderType() const {
    return bsView() >= 0 && bsView() < 6 ? kFlags[bsView()] : "";
}

// ---- Accounts ----------------------------------------------------------------------------

std::int32_t StockTransferBSView::getSelectedAccountMarket() const {
    // An index outside the list, as when there are no accounts, gives market 0;
    // getSelectedAccountName gives an empty string in the same case.
    return m_nAccountIndex >= 0 && m_nAccountIndex < int(accounts().size())
               ? accounts()[std::size_t(m_nAccountIndex)].marketCode
               : 0;
}

std::string StockTransferBSView::getSelectedAccountName() const {
    return m_nAccountIndex >= 0 && m_nAccountIndex < int(accounts().size())
               ? accounts()[std::size_t(m_nAccountIndex)].secuid
               : std::string();
}

void StockTransferBSView::setAccountTypeWithIndex(int index) {
    if (index < 0 || index >= int(accounts().size())) return;
    // The index is stored before the box is told. Should the box report the selection back,
    // valueChange sees no change and returns, leaving a held quantity in place.
    m_nAccountIndex = index;
    accountBox_->setSelected(index);
}

// The current account when it is of the market, else the first of it (or
// the first account).
void StockTransferBSView::setAccountTypeWithMarket(std::int32_t market) {
    // With no accounts the selected market reads as 0, which could equal the market asked for; the
    // size test keeps that from counting as a match.
    if (getSelectedAccountMarket() == market && m_nAccountIndex < int(accounts().size())) return;
    for (std::size_t i = 0; i < accounts().size(); ++i)
        if (accounts()[i].marketCode == market) return setAccountTypeWithIndex(int(i));
    setAccountTypeWithIndex(0);
}

// Needs both market and account number to match. Unlike the lookup by market alone, it does not
// keep the current account when nothing matches, but falls back to the first.
void StockTransferBSView::setAccountTypeWithMarketAndSecuid(std::int32_t market, const std::string& secuid) {
    for (std::size_t i = 0; i < accounts().size(); ++i)
        if (accounts()[i].marketCode == market && accounts()[i].secuid == secuid) return setAccountTypeWithIndex(int(i));
    setAccountTypeWithIndex(0);
}

void StockTransferBSView::valueChange(int index) {
    if (index == m_nAccountIndex) return;
    m_nAccountIndex = index;
    // A held quantity from the picker belongs to the account it came with.
    m_strStkQty.clear();
    // Only a sell asks again here; on a buy the new account is used by the next maximum lookup and
    // by the order.
    if (!isBuy() && codeField_->text().size() == 6) sendMaxSell();
}

// ---- Input -------------------------------------------------------------------------------

bool StockTransferBSView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                        const std::string& text) {
    if (&field == priceField_.get()) {
        // A leading point becomes "0.", and false is returned because the text has already been
        // set here; accepting the change would add a second point.
        if (text == "." && field.text().empty()) {
            field.setText("0.");
            return false;
        }
        // Until a reply has given the stock's precision, m_nDeciLen is 0 and three decimals are
        // allowed.
        return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, m_nDeciLen > 0 ? m_nDeciLen : 3);
    }
    return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
}

void StockTransferBSView::textFieldEditStart(ui::TextField* field) {
    // Entering the code field starts a new order: the old code, its outputs and the panel are all
    // cleared.
    if (field == codeField_.get()) reset();
    shiftFor(field);
}

void StockTransferBSView::shiftFor(ui::TextField* field) {
    double shift = 0;
    // The last test checks field first because seatField_ and orderField_ are null outside the
    // deal-confirm forms, and a null field would otherwise equal them.
    if (field == priceField_.get()) shift = 60;
    else if (field == volumeField_.get()) shift = 160;
    else if (field && (field == seatField_.get() || field == orderField_.get())) shift = 180;
    movPixels_ = shift;
    if (shift == 0) return;
    // A page already lifted stays where it is.
    liftForKeyboard(*this, isLiftedForKeyboard() ? frame().y() : frame().y() - shift);
}

void StockTransferBSView::textFieldEditChanged(ui::TextField* field) {
    if (field != codeField_.get()) return;
    // The sixth character triggers the lookup. At other lengths the outputs are cleared, since
    // they belong to the previous code; that also empties the price, so the next reply can fill in
    // its own.
    if (codeField_->text().size() == 6) {
        sendStockInfo();
        resignFields();
        return;
    }
    clearOutputs();
}

void StockTransferBSView::textFieldEditExit(ui::TextField* field) {
    resignFields();
    dropFromKeyboard();
    movPixels_ = 0;
    // Only the price of a buy affects a maximum, so Done on the other fields just puts the
    // keyboard away.
    if (field != priceField_.get() || !isBuy()) return;
    if (trade::doubleValue(priceField_->text()) > 0 && codeField_->text().size() == 6) sendMaxBuy();
}

void StockTransferBSView::resignFields() {
    for (ui::TextField* field : {codeField_.get(), priceField_.get(), volumeField_.get(), seatField_.get(),
                                 orderField_.get()})
        if (field && field->isFirstResponder()) field->resignFirstResponder();
}

void StockTransferBSView::clearOutputs() {
    nameLabel_->setText("");
    priceField_->setText("");
    fundLabel_->setText("");
    maxLabel_->setText("");
    volumeField_->setText("");
    if (seatField_) seatField_->setText("");
    if (orderField_) orderField_->setText("");
}

// Clears what is shown but not m_strOldPrice, m_strSecuCode or m_strStkQty; setStockCode relies on
// this when it stores the account before calling here.
void StockTransferBSView::reset() {
    codeField_->setText("");
    clearOutputs();
    panel_->clearData();
}

// ---- Requests ----------------------------------------------------------------------------

TradeRequester::Options StockTransferBSView::quietOptions() {
    // The form's lookups drop their error sets and transport failures.
    TradeRequester::Options options;
    options.onFailure = [](const std::string&) {};
    options.onTransportFailure = [](const std::string&) {};
    return options;
}

// Gives the price at the stock's precision: "3.5" becomes "3.50" with m_nDeciLen 2 and "3.500"
// with 3. An empty price, or another precision, is returned as typed.
std::string StockTransferBSView::formattedPrice() const {
    const std::string& typed = priceField_->text();
    if (typed.empty() || (m_nDeciLen != 2 && m_nDeciLen != 3)) return typed;
    char text[64];
    std::snprintf(text, sizeof text, m_nDeciLen == 2 ? "%0.2f" : "%0.3f", trade::doubleValue(typed));
    return text;
}

void StockTransferBSView::sendStockInfo() {
    const std::string& price = priceField_->text();
    // Lookups name only the side, 0B or 0S; the exact order type goes out in sendOrder. The price
    // is left empty unless it is above 0.
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, isBuy() ? 4 : 5)
                        .pair("bsflag", isBuy() ? "0B" : "0S").pair("fundid", "")
                        .pair("stkcode", codeField_->text())
                        .pair("price", trade::doubleValue(price) > 0 ? price : std::string()),
                    whileFieldHolds(*codeField_, [this](const ZELTCRS::List& sets) { readStockInfo(sets); }),
                    quietOptions());
}

void StockTransferBSView::sendMaxBuy() {
    const std::string price = priceField_->text();
    // The price is noted as it is asked, so Done pressed again on the same text sends nothing.
    if (price == m_strOldPrice) return;
    m_strOldPrice = price;
    requests().send(kMaxBuyKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 181).pair("bsflag", "0B")
                        .pair("stkcode", codeField_->text()).pair("price", formattedPrice())
                        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName()),
                    whileFieldHolds(*codeField_, [this](const ZELTCRS::List& sets) { readMaximum(sets, false); }),
                    quietOptions());
}

void StockTransferBSView::sendMaxSell() {
    requests().send(kMaxSellKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 182).pair("bsflag", "0S")
                        .pair("stkcode", codeField_->text()).pair("market", getSelectedAccountMarket())
                        .pair("secuid", getSelectedAccountName()),
                    whileFieldHolds(*codeField_, [this](const ZELTCRS::List& sets) { readMaximum(sets, true); }),
                    quietOptions());
}

void StockTransferBSView::showCCPicker() {
    requests().send(kPositionsKey, TradeNetwork::kQueryTries, stock::positionsText(),
                    [this](const ZELTCRS::List& sets) { readPositions(sets); }, quietOptions());
}

// ---- Replies -----------------------------------------------------------------------------

void StockTransferBSView::readStockInfo(const ZELTCRS::List& sets) {
    // Both flags are cleared before the reply is read, so one without a record leaves the ordinary
    // wording and unit instead of the previous stock's.
    m_isNhg = false;
    m_isZq = false;
    ZELTCRS* info = trade::setAt(sets, 0);
    if (info && info->fetchFirst()) {
        const std::int32_t market = info->toIntWithFieldName("market");
        // An account number handed in with the code narrows the choice to that one account;
        // otherwise the market alone decides.
        if (!m_strSecuCode.empty()) setAccountTypeWithMarketAndSecuid(market, m_strSecuCode);
        else setAccountTypeWithMarket(market);
        nameLabel_->setText(fieldText(*info, "stkname"));
        const std::int32_t classid = info->toIntWithFieldName("classid");
        // Classes 104 to 107 are counted in 张 instead of 股, and 106 also switches to the 融资/融券
        // wording. Class 105 thus changes only the unit. Both flags must be set before unit() and
        // setLabelsWording are used below.
        m_isZq = classid >= 104 && classid <= 107;
        m_isNhg = classid == 106;
        // On a sell, the quantity that came with a picked position replaces the reply's num: a
        // held 300 shows as "300 股" for a share.
        const bool held = !isBuy() && trade::doubleValue(m_strStkQty) > 0;
        maxLabel_->setText((held ? m_strStkQty : fieldText(*info, "num")) + " " + unit());
        // A price already on the form is kept. One filled in from the reply is noted as asked,
        // because the maximum beside it came in the same reply.
        if (priceField_->text().empty()) {
            priceField_->setText(fieldText(*info, "price"));
            m_strOldPrice = priceField_->text();
        }
        setLabelsWording();
        if (isBuy()) fundLabel_->setText(fieldText(*info, "fundavl"));
        m_nDeciLen = info->toIntWithFieldName("precision");
        // Used up by this reply; left in place, they would steer the account and maximum of the
        // next code.
        m_strStkQty.clear();
        m_strSecuCode.clear();
    } else {
        setLabelsWording();
    }
    // The second set carries the price levels. The panel is filled only when both sets are there,
    // and otherwise keeps what it shows.
    ZELTCRS* levels = trade::setAt(sets, 1);
    if (info && levels && levels->fetchFirst()) panel_->fillWithRecordSets(*info, *levels, m_nDeciLen);
}

void StockTransferBSView::readMaximum(const ZELTCRS::List& sets, bool sell) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // A reply without a record is shown as a maximum of 0, so an older figure does not stay on the
    // form.
    if (!set || !set->fetchFirst()) return showMaximum("0");
    // A picked quantity that has not yet been used up takes precedence over the counter's maximum.
    if (sell && trade::doubleValue(m_strStkQty) > 0) return showMaximum(m_strStkQty);
    showMaximum(fieldText(*set, "maxstkqty"));
}

void StockTransferBSView::showMaximum(const std::string& quantity) {
    maxLabel_->setText(quantity + " " + unit());
}

void StockTransferBSView::readPositions(const ZELTCRS::List& sets) {
    // Kept as a member because ccPickerOK later uses the picker's row as an index into this same
    // list.
    ccInfo = stock::positionsOf(sets);
    if (ccInfo.empty()) return showAlert(TradeAlerts::kTipTitle, "没有查到持仓", kAlertTypeClose);
    showActionSheet(stock::positionPickerSheet(*this, ccInfo, ccPicker_, [this] { ccPickerOK(); }));
}

void StockTransferBSView::ccPickerOK() {
    // The row is read before the sheet is closed. No picker gives -1, and the range test below
    // drops that along with rows beyond the list.
    const int row = ccPicker_ ? ccPicker_->getSelectIndex() : -1;
    cancelActionSheet();
    if (row < 0 || row >= int(ccInfo.size())) return;
    const CCInfo picked = ccInfo[std::size_t(row)];
    // The price is passed empty, so the field stays blank and the stock's reply fills it.
    setStockCode(picked.stkcode, "", picked.secuid, picked.stkqty);
}

// ---- Submit ------------------------------------------------------------------------------

std::string StockTransferBSView::tradeWord() const {
    if (!m_isNhg) return "委托";
    return isBuy() ? "融资" : "融券";
}

void StockTransferBSView::actionOK() {
    const std::string title = titleOf(bsView());
    const std::string& code = codeField_->text();
    const std::string& quantity = volumeField_->text();
    // The first failed check decides the message, and an empty refusal means the input passed.
    // Nothing is sent from here: the order waits for the confirmation alert.
    std::string refusal;
    if (code.empty()) refusal = "请输入股票代码";
    else if (code.size() != 6) refusal = "股票代码有误";
    else if (quantity.empty()) refusal = "请输入" + title + "数量";
    else if (trade::intValue(quantity) == 0) refusal = title + "数量有误";
    else if (trade::doubleValue(priceField_->text()) <= 0) refusal = "请输入" + title + "价格";
    else if (isDealConfirm() && seatField_->text().empty()) refusal = "请输入对方席位";
    else if (isDealConfirm() && orderField_->text().empty()) refusal = "请输入约定号";
    if (!refusal.empty()) return showAlert(TradeAlerts::kTipTitle, refusal, kAlertTypeClose);

    const std::string word = tradeWord();
    // The price comes from formattedPrice, as in sendOrder, so the customer confirms it with the
    // same decimals that are sent.
    std::string message = "操作类别:" + title + "\n股票代码:" + code + "\n股票名称:" + nameLabel_->text() + "\n" +
                          word + "价格:" + formattedPrice() + "\n" + word + "数量:" + quantity + "\n";
    if (isDealConfirm()) message += "对方席位:" + seatField_->text() + "\n约定号:" + orderField_->text() + "\n";
    showConfirmAlert("委托提示", message, "确定", gfx::Color::rgb255(157, 7, 18), kConfirmTag);
}

void StockTransferBSView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag) {
        // Button 0 sends the order; another button on this alert does nothing. Alerts with other
        // tags go to the base class.
        if (buttonIndex == 0) sendOrder();
        return;
    }
    StockTransferBaseView::alertView(alert, buttonIndex);
}

void StockTransferBSView::sendOrder() {
    TradeRequestText text;
    // The values are read from the form again at this point, not from the confirmation's text.
    // bsflag carries the page's order type instead of the plain side used by the lookups.
    text.session().functions(500, 111).pair("stkcode", codeField_->text()).pair("price", formattedPrice())
        .pair("qty", volumeField_->text()).pair("market", getSelectedAccountMarket())
        .pair("secuid", getSelectedAccountName()).pair("bsflag", GetOrderType());
    if (isDealConfirm()) text.pair("promiseno", orderField_->text()).pair("targetseat", seatField_->text());
    text.pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()));
    // Each order type is a kind of order of its own (its bsflag); a deal's
    // confirmation answers one agreement (promiseno).
    requests().submit(
        kOrderKey, confirmedNote(SMTradeFunStockBSView::kOrderCheckIn, SMTradeFunStockBSView::orderTeller()),
        text, [this](const ZELTCRS::List& sets) { readOrderReply(sets); });
}

void StockTransferBSView::readOrderReply(const ZELTCRS::List& sets) {
    // Without the counter's answer the order stays on the form.
    if (tellAnswer(kOrderKey, SMTradeFunStockBSView::orderTeller(), sets).known) reset();
    // Cleared whether or not the answer is known. If the order stays on the form, Done on its
    // unchanged price therefore asks for the maximum again.
    m_strOldPrice.clear();
    m_strSecuCode.clear();
    m_strStkQty.clear();
}
