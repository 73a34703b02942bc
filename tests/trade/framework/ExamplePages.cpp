/*
 * Two example trade pages built on the shared base views: a form for buying stock and a grid of
 * orders. In the form, a stock query fills the fields and later queries refresh only the largest
 * quantity; verifyInput checks the entries and asks for confirmation, and submit sends the order
 * and clears the form once the reply is handled. precision_ and referencePrice_ carry state
 * between these steps. The grid supplies only its column recipe and its request text.
 */
#include "ExamplePages.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

// ---- The buy form: rows, order types, the cycle's requests, checks ----------------------

ExampleBuyForm::ExampleBuyForm(const gfx::Rect& frame)
    : SMTradeFunStockBSView(frame,
                            {"股东代码:", "证券代码:", "证券名称:", "报价方式:", "买入价格:", "可用资金:", "最大可买:",
                             "买入数量:", " "},
                            true) {
    // The base cleared the form before this page's order types existed.
    clearData();
}

std::vector<TradeOrderType> ExampleBuyForm::getOrderTypeArray() {
    // The choice depends on the market of the selected account, so it can change when showStock
    // sets the account type.
    return TradeDataBase::getOrderTypeDescript(getSelectedAccountMarket(), 0, false);
}

void ExampleBuyForm::sendQueryTradeInfo() {
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 4).pair("bsflag", "0B").pair("fundid", "")
                        .pair("stkcode", stockCode()).pair("price", ""),
                    [this](const ZELTCRS::List& sets) { showStock(sets); });
}

void ExampleBuyForm::showStock(const ZELTCRS::List& sets) {
    ZELTCRS* info = trade::setAt(sets, 0);
    // A reply without a row leaves the form as it was; the field reads below need the row
    // fetchFirst moves to.
    if (!info || !info->fetchFirst()) return;
    setAccountTypeWithMarket(info->toIntWithFieldName("market"));
    m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
    m_stockPriceField().setText(info->toStringWithFieldName("price"));
    // Remembers the price just filled in, whose maximum came in the same reply, so
    // SendQueryMaxVolumn does not ask for it again.
    referencePrice_ = priceText();
    showMaximum(info->toStringWithFieldName("num"));
    m_canUseMoneyLabel().setText(info->toStringWithFieldName("fundavl"));
    // Kept for later: orderPriceText uses it in the price query, the confirmation and the order
    // itself.
    precision_ = info->toIntWithFieldName("precision");
    showQuoteLevels(*info, sets, precision_);
}

void ExampleBuyForm::showMaximum(const std::string& quantity) {
    m_maxVolumnLabel().setText(quantity + " 股");
}

void ExampleBuyForm::SendQueryMaxVolumn(const std::string& price) {
    // Asks only for a six-character code, a limit order and a price other than the last one asked
    // about or filled in.
    if (stockCode().size() != 6 || !isLimitOrderSelected() || price == referencePrice_) return;
    // Set before the reply comes, so a repeated call with the same price sends nothing more.
    referencePrice_ = price;
    requests().send(kPriceInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 181).pair("bsflag", "0B")
                        .pair("stkcode", stockCode()).pair("price", orderPriceText(precision_))
                        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName()),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // A reply without a row shows 0 here, since the old maximum belonged to
                        // another price.
                        showMaximum(set && set->fetchFirst() ? set->toStringWithFieldName("maxstkqty") : "0");
                    });
}

void ExampleBuyForm::SendQueryMaxBuyVolumn() {
    if (stockCode().size() != 6) return;
    // With no order type selected the request falls back to 'B'; otherwise the type's
    // one-character key goes out as bsflag, where the stock query has a fixed "0B".
    const auto type = selectedOrderType();
    requests().send(kMaxBuyKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 4).pair("stkcode", stockCode())
                        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName())
                        .pair("bsflag", std::string(1, type ? type->key : 'B')),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // Unlike the price query, a reply without a row keeps the maximum already
                        // shown.
                        if (set && set->fetchFirst()) showMaximum(set->toStringWithFieldName("num"));
                    });
}

void ExampleBuyForm::verifyInput() {
    // The three checks all run while the list is built, before the loop looks at any; only the
    // first problem in the order code, price, quantity is shown.
    for (const auto& problem : {checkStockCode(), checkPrice("买入"), checkQuantity("买入")}) {
        if (problem) {
            showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
            return;
        }
    }
    const auto type = selectedOrderType();
    std::string message = "操作类别:买入委托\n股东账号:" + getSelectedAccountName() + "\n证券代码:" + stockCode() +
                          "\n证券名称:" + m_stockNameLabel().text() + "\n委托方式:" + (type ? type->name : "");
    // Only a limit order names a price to confirm; for other types the line is left out, though
    // submit still sends the price field.
    if (isLimitOrderSelected()) message += "\n买入价格:" + orderPriceText(precision_);
    message += "\n买入数量:" + quantityText() + "\n\n是否确认以上买入委托?";
    // Nothing is sent from here: the order goes out only through the callback. submit reads the
    // form afresh rather than reusing the values in this message.
    confirmOrder("委托确认提示", message, "买入", kBuyRed, [this] { submit(); });
}

void ExampleBuyForm::submit() {
    const auto type = selectedOrderType();
    sendOrder(TradeRequestText().session().functions(500, 6).pair("stkcode", stockCode())
                  .pair("price", orderPriceText(precision_)).pair("qty", quantityText())
                  .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName())
                  .pair("bsflag", std::string(1, type ? type->key : 'B')),
              orderTeller(),
              [this](const ZELTCRS::List& sets) {
                  // The result is told before the form is emptied. Resetting the reference price
                  // lets the same price be queried again for the next order.
                  tellOrder(orderTeller(), sets);
                  precision_ = 0;
                  referencePrice_.clear();
                  clearData();
              });
}

// ---- The day's orders: the request and the columns ---------------------------------------

ExampleOrdersQuery::ExampleOrdersQuery(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "QueryRequestWTQuery", recipe()) {
    prepareSomething();
}

// Runs while the base class is still being constructed, as its argument, so it must not read
// members of this object.
TradeGridRecipe ExampleOrdersQuery::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    // Name and code are hidden here because they already stand as leading columns; bsflag is not
    // shown either but still chooses the row's colour.
    recipe.hidden = {"poststr", "bsflag", "stkname", "stkcode"};
    recipe.colorField = "~bsflag";
    recipe.colorOf = TradeGridRecipe::buySellColor;
    return recipe;
}

TradeRequestText ExampleOrdersQuery::queryText(bool more) {
    // Paging goes by poststr: the first page sends it empty, and a request for more sends the
    // value lastPoststr() gives, to go on from there.
    return TradeRequestText().functions(500, 8).session().pair("position", "poststr").pair("count", pageSize())
        .pair("qryflag", 1).pair("poststr", more ? lastPoststr() : "");
}
