/*
 * Runs one side of the stock order form, from a code to the placed order. An entry such as
 * setStockCode fills the code field and sends the stock-information request; readStockInfo spreads
 * the reply over the fields, sets the unit, wording and precision, and raises a risk tip if there
 * is one. Later changes of price or account go through the SendQueryMax methods, which refresh the
 * maximum. verifyInput leads over the confirmation to submit, and readSubmit empties the form
 * again. The state between these steps lives in members, so what is reset, and when, matters as
 * much as what is sent.
 */
#include "trade/stock/StockBSView.h"

#include <cstdio>

#include "foundation/Date.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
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

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);
const gfx::Color kSellGreen = gfx::Color::rgb255(15, 114, 49);

// The sell side gets eight rows and the buy side nine, the extra one for usable funds;
// getCellAtIndexPath tells the layouts apart by that count. The blank last label is the row
// without an input. Any other type gets an empty list, which relabel takes as "leave the rows
// alone".
std::vector<std::string> labelsFor(int type, bool nhg) {
    if (type == 1)
        return {"股东代码:", "证券代码:", "证券名称:", "报价方式:", nhg ? "融券价格:" : "卖出价格:",
                nhg ? "最大可融:" : "最大可卖:", nhg ? "融券数量:" : "卖出数量:", " "};
    if (type == 0)
        return {"股东代码:", "证券代码:", "证券名称:", "报价方式:", nhg ? "融资价格:" : "买入价格:", "可用资金:",
                nhg ? "最大可融:" : "最大可买:", nhg ? "融资数量:" : "买入数量:", " "};
    return {};
}

// Class 106, the reverse repo, lies inside this range, so it counts in "张" like the others as well
// as getting its own wording.
bool isBondClass(std::int32_t classid) {
    return classid >= 104 && classid <= 107;
}

} // namespace

// The delegated constructor marks the labels as the caller's own. They are the standard ones here,
// so the mark is taken back and relabel may later swap them for a reverse repo.
StockBSView::StockBSView(const gfx::Rect& frame, int type) : StockBSView(frame, type, labelsFor(type, false)) {
    ownLabels_ = false;
}

// Leaves the buttons untouched and clears nothing; the derived constructor has to do both once its
// own members exist.
StockBSView::StockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels, OwnRows)
    : SMTradeFunStockBSView(frame, std::move(labels), true), bsType_(type), ownLabels_(true) {}

StockBSView::StockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels)
    : SMTradeFunStockBSView(frame, std::move(labels), true), bsType_(type), ownLabels_(true) {
    if (type == 1) {
        setFunButtonTitle("卖出下单");
        m_funBtn().setBackgroundImage(gfx::Image::named("btn_sell.png"), ui::ControlState::Normal);
        // "持": the positions to sell from, inside the code field's right end.
        ccBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The row gives the field 6 points less than the cell's field rect.
        const gfx::Rect field = m_cellFieldRect();
        // For a cell rect 36 high the button is 26 a side. The field is then 30 high, so the
        // button's top offset of 2 leaves 2 points below it as well.
        const double side = field.height() - 10;
        ccBtn_->setFrame({field.width() - side - 2, 2, side, side});
        setButtonTitle(*ccBtn_, "持", gfx::Color::black());
        ccBtn_->addTarget(this, &StockBSView::showCCPicker, ui::ControlEvents::TouchUpInside);
        m_stockCodeField().addSubview(ccBtn_);
    } else {
        setFunButtonTitle("买入下单");
        m_funBtn().setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    }
    // The base cleared the form before this form's side was known.
    clearData();
}

StockBSView::~StockBSView() {
    // Reply and failure handlers capture this form, so they have to be cancelled before its
    // members go.
    requests().cancelAll();
}

// ---- Order types ---------------------------------------------------------------------------

std::vector<TradeOrderType> StockBSView::getOrderTypeArray() {
    return TradeDataBase::getOrderTypeDescript(getSelectedAccountMarket(), bsType_, isNhg_);
}

char StockBSView::selectedKey() {
    // The key is read from the list without the reverse-repo flag; both
    // lists start with the same limit order.
    const auto types = TradeDataBase::getOrderTypeDescript(getSelectedAccountMarket(), bsType_, false);
    // An index outside the list, such as one left from a longer list, falls back to the side's own
    // key, 'B' or 'S', the two keys the maximum queries test for.
    if (m_nOrderIndex < 0 || m_nOrderIndex >= int(types.size())) return isBuy() ? 'B' : 'S';
    return types[std::size_t(m_nOrderIndex)].key;
}

std::string StockBSView::accountMarket() const {
    return std::to_string(getSelectedAccountMarket());
}

std::string StockBSView::sideWord() const {
    if (isBuy()) return isNhg_ ? "融资" : "买入";
    return isNhg_ ? "融券" : "卖出";
}

TradeRequestText StockBSView::orderText(int sfunc, bool buySide) {
    TradeRequestText text;
    text.session().functions(500, sfunc);
    return text;
}

TradeRequestText StockBSView::stockInfoText() {
    return orderText(isBuy() ? 4 : 5, isBuy()).pair("bsflag", isBuy() ? "0B" : "0S");
}

std::string StockBSView::orderFlag() {
    return std::string(1, selectedKey());
}

void StockBSView::setPrice() {
    // Puts the reference price back into the field, or empties it when no reply or entry has set
    // one.
    m_stockPriceField().setText(oldPrice_.value_or(""));
}

// ---- Rows and input -----------------------------------------------------------------------

std::shared_ptr<ui::View> StockBSView::getCellAtIndexPath(int row) {
    // Nine labels fit the base's layout. The eight-row form names seven widgets below in label
    // order; row 7, under the blank label, has no entry there.
    if (getFieldCount() == 9) return SMTradeFunStockBSView::getCellAtIndexPath(row);
    // The sell form has no usable-funds row.
    return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, orderTypeBtn_, stockPriceField_,
                       maxVolumnLabel_, stockVolumnField_});
}

bool StockBSView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) {
    // The counter's precision limits the decimals, with 3 standing in while deciLen_ is still 0,
    // before a reply or after a reset. A "." typed into an empty field is left to the base.
    if (&field == &m_stockPriceField() && !(text == "." && field.text().empty()))
        return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, deciLen_ > 0 ? deciLen_ : 3);
    return SMTradeFunStockBSView::shouldChangeCharactersInRange(field, range, text);
}

// ---- Stock information --------------------------------------------------------------------

TradeRequester::Options StockBSView::quietOptions() {
    // An error set of the form's lookups is dropped; a transport failure is
    // told where the form tells it.
    TradeRequester::Options options;
    options.onFailure = [](const std::string&) {};
    options.onTransportFailure = [this](const std::string& message) {
        // The hook is asked when the failure arrives, not when the request is sent.
        if (tellsLookupFailures()) showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
    };
    return options;
}

void StockBSView::sendQueryTradeInfo() {
    // Forgets the previous stock's tip and consent, so an agreement given for one code cannot go
    // out with an order for another.
    outType_ = -1;
    outHint_.clear();
    tipConsented_ = false;
    TradeRequestText text = stockInfoText();
    text.pair("fundid", "")
        .pair("stkcode", stockCode());
    // A quick trade's price goes out with the request and stays in inputPrice_ until readStockInfo
    // uses it up; without one the counter is asked with an empty price.
    if (inputPrice_) {
        text.pair("price", *inputPrice_);
        m_stockPriceField().setText(*inputPrice_);
    } else {
        text.pair("price", "");
    }
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries, text,
                    forCurrentCode([this](const ZELTCRS::List& sets) { readStockInfo(sets); }),
                    quietOptions());
}

// Sets both flags from one class id: 105 changes only the unit, while 106 also switches the words
// to financing and short-selling where the form allows it. Callers run it before they use unit().
void StockBSView::readClass(std::int32_t classid) {
    isZq_ = isBondClass(classid);
    isNhg_ = classid == 106 && wordsRepoAsFinancing();
}

void StockBSView::relabel() {
    if (ownLabels_) return;
    auto labels = labelsFor(bsType_, isNhg_);
    // The rows are reloaded only when the words really change, for instance when a reverse repo
    // follows a share.
    if (labels.empty() || labels == fieldNames_) return;
    fieldNames_ = std::move(labels);
    reloadRows();
}

void StockBSView::readStockInfo(const ZELTCRS::List& sets) {
    // Both flags fall first, so a reply without a record leaves the form with share units and
    // plain buy or sell words.
    isNhg_ = false;
    isZq_ = false;
    ZELTCRS* info = trade::setAt(sets, 0);
    if (info && info->fetchFirst() && info->rowsAffected() > 0) {
        const std::int32_t market = info->toIntWithFieldName("market");
        // A picked position names its exact account; otherwise the market alone chooses one.
        if (!heldSecuid_.empty())
            setAccountTypeWithMarketAndSecuid(market, heldSecuid_);
        else
            setAccountTypeWithMarket(market);
        const std::int32_t classid = info->toIntWithFieldName("classid");
        m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
        // The quick trade's price wins over the counter's, once: it is dropped here so the next
        // code shows its own price.
        if (inputPrice_) {
            m_stockPriceField().setText(*inputPrice_);
            inputPrice_.reset();
        } else {
            m_stockPriceField().setText(info->toStringWithFieldName("price"));
        }
        // The maximum in this reply belongs to the price now shown. Keeping that price as the
        // reference stops SendQueryMaxVolumn from asking again until the price changes.
        oldPrice_ = priceText();
        readClass(classid);
        // On the sell form a picked position's quantity replaces the counter's number: "300" shows
        // as "300 股", while an empty text or "0" falls back to the num field.
        const bool heldCounts = !isBuy() && trade::doubleValue(heldQuantity_) >= 1;
        m_maxVolumnLabel().setText((heldCounts ? heldQuantity_ : info->toStringWithFieldName("num")) + " " + unit());
        if (isBuy()) m_canUseMoneyLabel().setText(info->toStringWithFieldName("fundavl"));
        deciLen_ = info->toIntWithFieldName("precision");
        stockInfoRead(*info);
        // The hook above may have moved to another record, and the quote panel below reads from
        // this set again.
        info->fetchFirst();
        // The held account and quantity serve one reply only; kept longer, they would be applied
        // to the next code.
        dropHeld();
    }
    // The quote set fills the panel even for a code the counter does not know.
    if (info) showQuoteLevels(*info, sets, deciLen_);
    // Runs after the class is known, and also without a record, when it brings the plain words
    // back.
    relabel();
    stockInfoShown();
    if (!takesRiskTips()) return;
    if (ZELTCRS* tip = trade::setAt(sets, 2); tip && tip->fetchFirst() && tip->rowsAffected() > 0) {
        outType_ = tip->toIntWithFieldName("tiptype");
        outHint_ = tip->toStringWithFieldName("tips");
    }
    // The value -1 means no tip. Any other type, with or without a text, is settled at once.
    if (outType_ != -1) settleOutHint();
}

// ---- Risk tips ----------------------------------------------------------------------------

void StockBSView::settleOutHint() {
    // Types 1 and 2 ask for consent, and the type stays stored because submit sends it. Type 2
    // without a text, for example, shows the generic tip under tag 202.
    if (outType_ == 1 || outType_ == 2) {
        // Consent goes with the order only once the customer has read a tip
        // and agreed: a tip announced without its text shows a generic one.
        const std::string text = outHint_.empty() ? kGenericRiskTip : outHint_;
        showConfirmAlert(TradeAlerts::kTipTitle, text, "确定", kBuyRed);
        if (auto* alert = m_baseAlert()) alert->setTag(outType_ == 1 ? kTipConsent1Tag : kTipConsent2Tag);
        return;
    }
    // A type that needs no consent and has no text leaves nothing to show, so it counts as no tip.
    if (outHint_.empty()) {
        outType_ = -1;
        return;
    }
    showAlertMsg(TradeAlerts::kTipTitle, outHint_, std::string("确定"));
    // The tag goes on after the alert is shown, since m_baseAlert() has to be the new one;
    // alertView finds its case by this tag.
    if (auto* alert = m_baseAlert()) alert->setTag(kTipInfoTag);
    outType_ = -1;
    outHint_.clear();
}

void StockBSView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Button 0 on a consent tip records the agreement and keeps the form; any other button empties
    // it. An informational tip empties the form whichever button closes it. Remaining tags, the
    // order result's among them, go to the base.
    switch (alert.tag()) {
    case kTipConsent1Tag:
    case kTipConsent2Tag:
        if (buttonIndex == 0)
            tipConsented_ = true;
        else
            clearUIForOut();
        return;
    case kTipInfoTag:
        clearUIForOut();
        return;
    default:
        SMTradeFunStockBSView::alertView(alert, buttonIndex);
    }
}

// ---- Maximum quantities -------------------------------------------------------------------

void StockBSView::SendQueryMaxVolumn(const std::string& price) {
    if (stockCode().size() != 6) return;
    const char key = selectedKey();
    // On the sell form a limit price is only written into the field; the sell maximum has its own
    // query, which sends no price.
    if (key == 'S' && !isBuy()) {
        if (!price.empty()) m_stockPriceField().setText(price);
        return;
    }
    // Other order types neither take over the price nor ask for a maximum here.
    if (key != 'B' || !isBuy()) return;
    if (!price.empty()) m_stockPriceField().setText(price);
    // The comparison is between texts: with "10.50" as the reference the same text sends nothing,
    // while "10.5" asks again. The new reference is stored before the request, so a repeated call
    // with that price does not send a second one.
    if (oldPrice_ && *oldPrice_ == priceText()) return;
    oldPrice_ = priceText();
    TradeRequestText text;
    text = orderText(181, true);
    text.pair("bsflag", "0B").pair("stkcode", stockCode());
    // An empty price field is sent as empty instead of going through the price formatter.
    text.pair("price", priceText().empty() ? std::string() : orderPriceText(deciLen_));
    text.pair("market", accountMarket()).pair("secuid", getSelectedAccountName());
    requests().send(kPriceInfoKey, TradeNetwork::kQueryTries, text,
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // Without a record the maximum becomes 0, so the figure for the former
                        // price does not stay on screen.
                        const bool rows = set && set->fetchFirst() && set->rowsAffected() > 0;
                        m_maxVolumnLabel().setText((rows ? set->toStringWithFieldName("maxstkqty") : "0") + " " +
                                                   unit());
                    }),
                    quietOptions());
}

void StockBSView::SendQueryMaxBuyVolumn() {
    // Needs the buy form and a full six-character code; otherwise the shown maximum stays as it
    // is.
    if (!isBuy() || stockCode().size() != 6) return;
    requests().send(kMaxBuyKey, TradeNetwork::kQueryTries,
                    orderText(4, true).pair("stkcode", stockCode())
                        .pair("market", accountMarket()).pair("secuid", getSelectedAccountName())
                        .pair("bsflag", std::string(1, selectedKey())),
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst() || set->rowsAffected() == 0) return;
                        // The class comes first because unit() below depends on it.
                        readClass(set->toIntWithFieldName("classid"));
                        // Only the 'B' order type takes the reply's price, and the reference moves
                        // with it so the same price is not queried again.
                        if (selectedKey() == 'B') {
                            m_stockPriceField().setText(set->toStringWithFieldName("price"));
                            oldPrice_ = priceText();
                        }
                        m_maxVolumnLabel().setText(set->toStringWithFieldName("num") + " " + unit());
                        deciLen_ = set->toIntWithFieldName("precision");
                        dropHeld();
                    }),
                    quietOptions());
}

void StockBSView::SendQueryMaxSellVolumn() {
    if (isBuy() || stockCode().size() != 6) return;
    requests().send(kMaxSellKey, TradeNetwork::kQueryTries,
                    orderText(182, false).pair("bsflag", "0S")
                        .pair("stkcode", stockCode()).pair("market", accountMarket())
                        .pair("secuid", getSelectedAccountName()),
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst() || set->rowsAffected() == 0) {
                            m_maxVolumnLabel().setText("0 " + unit());
                            return;
                        }
                        // While a picked position's quantity is still held, it wins over the
                        // counter's figure, as in readStockInfo.
                        const bool held = trade::doubleValue(heldQuantity_) >= 1;
                        m_maxVolumnLabel().setText((held ? heldQuantity_ : set->toStringWithFieldName("maxstkqty")) +
                                                   " " + unit());
                    }),
                    quietOptions());
}

// ---- Checks, confirmation, submit ---------------------------------------------------------

void StockBSView::verifyInput() {
    const std::string side = sideWord();
    // All three checks run, but only the first problem in the order code, price, quantity is
    // shown, and nothing is confirmed.
    for (const auto& problem : {checkStockCode(), checkPrice(side), checkQuantity(side)}) {
        if (problem) {
            showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
            return;
        }
    }
    const auto type = selectedOrderType();
    std::string message = "操作类别:" + side + (isNhg_ ? "" : "委托") + "\n股东账号:" + getSelectedAccountName() +
                          "\n证券代码:" + stockCode() + "\n证券名称:" + m_stockNameLabel().text() +
                          "\n委托方式:" + (type ? type->name : std::string());
    // The price line appears for a limit order only.
    if (isLimitOrderSelected()) message += "\n" + side + "价格:" + orderPriceText(deciLen_);
    message += "\n" + side + "数量:" + quantityText() + "\n\n是否确认以上" + side + "委托?";
    // The order goes out from this callback; submit reads the fields itself and does not use the
    // message.
    confirmOrder("委托确认提示", message, side, isBuy() ? kBuyRed : kSellGreen, [this] { submit(); });
}

void StockBSView::submit() {
    TradeRequestText text;
    text = orderText(6, isBuy());
    text.pair("stkcode", stockCode())
        .pair("price", orderPriceText(deciLen_))
        .pair("qty", quantityText())
        .pair("market", accountMarket())
        .pair("secuid", getSelectedAccountName())
        .pair("bsflag", orderFlag())
        .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()));
    // The tip type goes along only after the customer agreed: an accepted type 2 adds marktype 2,
    // and a form that takes no risk tips adds none.
    if (takesRiskTips() && tipConsented_ && (outType_ == 1 || outType_ == 2)) text.pair("marktype", outType_);
    sendOrder(text, orderTeller(), [this](const ZELTCRS::List& sets) { readSubmit(sets); });
}

void StockBSView::readSubmit(const ZELTCRS::List& sets) {
    // Without a record the customer hears that the outcome is unknown; the
    // form is reset all the same.
    const bool placed = tellOrder(orderTeller(), sets);
    if (placed) {
        // Tagged so that closing the result alert is not taken for an answer to a risk tip.
        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
    }
    // getOrderTypeArray depends on isNhg_, so the flag is cleared before the order type returns to
    // the first entry.
    resetOwnState();
    setOrderTypeWithIndex(0);
    dropHeld();
    inputPrice_.reset();
    clearAfterSubmit(placed);
}

void StockBSView::clearAfterSubmit(bool) {
    clearData();
}

// ---- Clearing -----------------------------------------------------------------------------

void StockBSView::resetOwnState() {
    // Zero means the precision is unknown, and -1 further down that no tip is pending. The held
    // position and the quick trade's price are left out on purpose of this reset; callers that
    // want them gone drop them separately.
    deciLen_ = 0;
    isZq_ = false;
    isNhg_ = false;
    outType_ = -1;
    outHint_.clear();
    tipConsented_ = false;
    oldPrice_.reset();
}

void StockBSView::dropHeld() {
    heldSecuid_.clear();
    heldQuantity_.clear();
}

void StockBSView::clearData() {
    // Comes before relabel, which must see isNhg_ cleared to put the plain buy or sell words back.
    resetOwnState();
    SMTradeFunStockBSView::clearData();
    relabel();
}

void StockBSView::clearUIForOut() {
    // Goes further than clearData: the order type, the held position and the quick trade's price
    // go too, so nothing of the refused stock reaches the next code.
    resetOwnState();
    setOrderTypeWithIndex(0);
    dropHeld();
    inputPrice_.reset();
    clearData();
}

// ---- Entries ------------------------------------------------------------------------------

void StockBSView::setQuickTradeWithCode(const std::string& code, const std::optional<std::string>& price) {
    // The flag lets the following setStockCode skip its clearing once. The price has to be stored
    // before that call, because the call sends the request.
    m_bQuickTrade = true;
    inputPrice_ = price;
    setStockCode(code, price);
}

void StockBSView::setStockCode(const std::string& code) {
    setStockCode(code, std::optional<std::string>());
}

void StockBSView::setStockCode(const std::string& code, const std::optional<std::string>& price) {
    // The flag is used up here. Otherwise only the base's fields are cleared; this form's flags
    // and precision stay until the reply sets them.
    if (m_bQuickTrade)
        m_bQuickTrade = false;
    else
        SMTradeFunStockBSView::clearData();
    m_stockCodeField().setText(code);
    // Serves as the reference until the reply replaces it with the price actually shown.
    if (price) oldPrice_ = *price;
    sendQueryTradeInfo();
}

void StockBSView::setStockCode(const std::string& code, const std::string& account, const std::string& quantity) {
    // Clear first, then store the account and quantity, then send: readStockInfo expects both to
    // be in place when the reply arrives.
    SMTradeFunStockBSView::clearData();
    heldSecuid_ = account;
    heldQuantity_ = quantity;
    m_stockCodeField().setText(code);
    sendQueryTradeInfo();
}

// ---- Position picker (sell form) ----------------------------------------------------------

void StockBSView::showCCPicker() {
    // The positions do not depend on the code in the field, so this reply is not bound to the
    // current code.
    requests().send(kPositionsKey, TradeNetwork::kQueryTries, stock::positionsText(),
                    [this](const ZELTCRS::List& sets) { showPickList(stock::positionsOf(sets)); }, quietOptions());
}

void StockBSView::showPickList(CCInfoList rows) {
    ccInfo_ = std::move(rows);
    showCCView();
}

void StockBSView::showCCView() {
    // Ends a pending quick trade, which would otherwise make a later setStockCode skip its
    // clearing.
    m_bQuickTrade = false;
    if (ccInfo_.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, "没有查到持仓", std::string());
        return;
    }
    showActionSheet(stock::positionPickerSheet(*this, ccInfo_, ccPicker_, [this] { ccPickerOK(); }));
}

void StockBSView::ccPickerOK() {
    // The row is read before the sheet closes; -1 stands for no picker and ends the pick below.
    const int row = ccPicker_ ? ccPicker_->getSelectIndex() : -1;
    cancelActionSheet();
    if (row < 0 || row >= int(ccInfo_.size())) return;
    // A copy, because setStockCode takes its strings by reference and a new positions reply may
    // replace ccInfo_.
    const CCInfo picked = ccInfo_[std::size_t(row)];
    setStockCode(picked.stkcode, picked.secuid, picked.stkqty);
}
