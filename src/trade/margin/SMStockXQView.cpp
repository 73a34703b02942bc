/*
 * Runs the warrant exercise form as a chain of requests for the typed code. The warrant's answer
 * fills in the price and the account, then starts two more queries: one for the name, funds and
 * quote levels, one for the quantity held. warCode_ links these steps, since it decides which code
 * the holdings query asks about. An order goes from verifyInput() through the confirmation to
 * exercise(), and readExercise() then resets the form's state.
 */
#include "trade/margin/SMStockXQView.h"

#include <cstdio>

#include "foundation/Date.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);
constexpr const char* kOperation = "权证行权";
constexpr const char* kExerciseAnswer = "行权委托已提交,委托序号为";

// Prints any price text with three decimals: "1.5" becomes "1.500".
std::string threeDecimals(const std::string& text) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.3f", trade::doubleValue(text));
    return printed;
}

// Tested left to right, so a null set is never touched. On success the set stands on its first
// record, which the callers' field reads rely on.
bool hasFirstRecord(ZELTCRS* set) {
    return set && set->fetchFirst() && set->rowsAffected() > 0;
}

} // namespace

SMStockXQView::SMStockXQView(const gfx::Rect& frame, int)
    : SMStockBSView(frame, 0,
                    {"股东代码:", "行权代码:", "行权名称:", "行权价格:", "可用资金:", "可用数量:", "行权数量:", " "}) {
    setFunButtonTitle("行权下单");
    m_bQuickTrade = false;
    reloadRows();
}

// The views follow the order of the titles given in the constructor, so a row moved in one list
// has to move in the other. The eighth title is blank and has no view here.
std::shared_ptr<ui::View> SMStockXQView::getCellAtIndexPath(int row) {
    return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, stockPriceField_, canUseMoneyLabel_,
                       maxVolumnLabel_, stockVolumnField_});
}

// ---- The warrant, the code's information and the warrants held ----------------------------

void SMStockXQView::sendQueryTradeInfo() {
    // Cleared before asking, so that until the new answer comes sendHeldWarrants() falls back to
    // the typed code and not to the previous warrant.
    warCode_.clear();
    requests().send(kWarrantInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 205).pair("stkcode", stockCode()).pair("market", ""),
                    forCurrentCode([this](const ZELTCRS::List& sets) { readWarrant(sets); }), quietOptions());
}

void SMStockXQView::readWarrant(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // Without a record the chain ends here: neither the code's information nor the holdings are
    // asked for.
    if (!hasFirstRecord(set)) return;
    // Has to be set before sendHeldWarrants() below, which reads it to choose the code it sends.
    warCode_ = set->toStringWithFieldName("warrantcode");
    m_stockPriceField().setText(threeDecimals(set->toStringWithFieldName("exerprice")));
    setAccountTypeWithMarket(set->toIntWithFieldName("market"));
    sendStockInfo();
    sendHeldWarrants(kHeldWarrantsKey, false);
}

void SMStockXQView::sendStockInfo() {
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries,
                    orderText(4, false).pair("bsflag", "0B").pair("stkcode", stockCode()).pair("market", ""),
                    forCurrentCode([this](const ZELTCRS::List& sets) { readStockInfo(sets); }),
                    quietOptions());
}

void SMStockXQView::readStockInfo(const ZELTCRS::List& sets) {
    // The exercise price stays in the price field; the available quantity
    // comes from the warrants held.
    isZq_ = false;
    ZELTCRS* info = trade::setAt(sets, 0);
    if (!hasFirstRecord(info)) return;
    setAccountTypeWithMarket(info->toIntWithFieldName("market"));
    m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
    m_canUseMoneyLabel().setText(info->toStringWithFieldName("fundavl"));
    // Kept beyond this answer: the confirmation text and the order both print the price with it.
    deciLen_ = info->toIntWithFieldName("precision");
    showQuoteLevels(*info, sets, deciLen_);
}

void SMStockXQView::SendQueryMaxSellVolumn() {
    if (stockCode().size() == 6) sendHeldWarrants(kMaxSellKey, true);
}

void SMStockXQView::sendHeldWarrants(const char* key, bool withAccount) {
    TradeRequestText text;
    // A six-character warCode_ is preferred; with anything else, such as the empty text before an
    // answer, the typed code is sent.
    text.session().functions(500, 3).pair("sign", "proincome").pair("fundid", "")
        .pair("stkcode", warCode_.size() == 6 ? warCode_ : stockCode()).pair("price", "");
    if (withAccount) text.pair("secuid", getSelectedAccountName());
    requests().send(key, TradeNetwork::kQueryTries, text,
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // Less than one whole share counts as none: "300" shows "300 股", while
                        // "0.5" or an answer without a record shows "0 股".
                        const bool held =
                            hasFirstRecord(set) && trade::doubleValue(set->toStringWithFieldName("stkavl")) >= 1;
                        m_maxVolumnLabel().setText((held ? set->toStringWithFieldName("stkavl") : "0") + " 股");
                    }),
                    quietOptions());
}

// ---- Checks, confirmation, submit ---------------------------------------------------------

void SMStockXQView::verifyInput() {
    // The first failed check shows its tip and ends the method, so the customer sees one message
    // at a time: code, then quantity, then price.
    auto tip = [this](const std::string& message) { showAlertMsg(TradeAlerts::kTipTitle, message, std::string()); };
    const std::string& code = stockCode();
    if (code.empty()) return tip("请输入行权代码");
    if (code.size() != 6) return;
    if (auto problem = checkQuantity("行权")) return tip(*problem);
    if (auto problem = checkPrice(kOperation)) return tip(*problem);
    // The order is not taken from this text: exercise() reads the form again. Price and quantity
    // must come from the same helpers in both places, or the customer would confirm other figures
    // than those sent.
    const std::string message = std::string("操作类别:") + kOperation + "\n股东账号:" + getSelectedAccountName() +
                                "\n行权代码:" + code + "\n行权名称:" + m_stockNameLabel().text() +
                                "\n行权价格:" + orderPriceText(deciLen_) + "\n行权数量:" + quantityText() +
                                "\n\n是否确认以上" + kOperation + "委托?";
    confirmOrder("委托确认提示", message, kOperation, kBuyRed, [this] { exercise(); });
}

void SMStockXQView::exercise() {
    TradeRequestText text;
    text.session().functions(500, 6).pair("creditid", 0)
        .pair("stkcode", stockCode())
        .pair("price", orderPriceText(deciLen_))
        .pair("qty", quantityText())
        .pair("market", accountMarket())
        .pair("secuid", getSelectedAccountName())
        .pair("bsflag", 7)
        .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()));
    sendOrder(text, orderTeller(kExerciseAnswer), [this](const ZELTCRS::List& sets) { readExercise(sets); });
}

void SMStockXQView::readExercise(const ZELTCRS::List& sets) {
    // Only an accepted order empties the form.
    if (tellOrder(orderTeller(kExerciseAnswer), sets)) {
        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
        // The account stays for the next exercise.
        resetData();
        m_stockCodeField().setText("");
    }
    deciLen_ = 0;
    warCode_.clear();
    oldPrice_.reset();
}
