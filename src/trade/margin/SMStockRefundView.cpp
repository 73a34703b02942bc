/*
 * Provides the two forms that give back borrowed shares, by buying them or by handing over shares
 * already held. buysToReturn() drives the differences in rows, flags, maximum query and
 * confirmation text. The stock information reply fills in the shares owed through stockInfoRead,
 * and verifyInput leads through confirmOrder to submit().
 */
#include "trade/margin/SMStockRefundView.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

std::vector<std::string> labelsFor(int type) {
    if (type == 0)
        return {"股东代码:", "证券代码:", "证券名称:", "委托类型:", "买入价格:", "可用资金:", "需还数量:",
                "最大可买:", "买入数量:", " "};
    return {"股东代码:", "证券代码:", "证券名称:", "需还数量:", "可用股份:", "委托数量:", " "};
}

} // namespace

// Type 0 stays 0 and any other value becomes 1, so buysToReturn(), which tests the base's type,
// agrees with the labels chosen here.
SMStockRefundView::SMStockRefundView(const gfx::Rect& frame, int type)
    : SMStockBSView(frame, type == 0 ? 0 : 1, labelsFor(type)) {
    needRefundLabel_ = ui::View::create<ui::Label>();
    setDefaultLabel(*needRefundLabel_, "", gfx::Color::whiteColor());
    setFunButtonTitle(kindWord());
    // The first code handed in (from the credit positions) fills the form
    // without clearing it.
    m_bQuickTrade = true;
    reloadRows();
}

std::string SMStockRefundView::kindWord() const {
    return buysToReturn() ? "买券还券" : "现券还券";
}

TradeRequestText SMStockRefundView::orderText(int sfunc, bool buySide) {
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    // The flag follows the form's kind, not buySide, so a request built with buySide false still
    // carries "B" on the buying form.
    text.pair("creditid", 0).pair("creditflag", buysToReturn() ? "B" : "3");
    return text;
}

TradeRequestText SMStockRefundView::stockInfoText() {
    if (buysToReturn()) return SMStockBSView::stockInfoText();
    // The return-in-kind lookup carries the same "0w" as orderFlag(), so the reply is asked for
    // the kind of order that will be placed.
    return orderText(4, false).pair("bsflag", "0w");
}

std::string SMStockRefundView::orderFlag() {
    return buysToReturn() ? SMStockBSView::orderFlag() : std::string("0w");
}

std::shared_ptr<ui::View> SMStockRefundView::getCellAtIndexPath(int row) {
    // The shares owed take row 6 here and push the maximum and the quantity to rows 7 and 8. Both
    // lists must keep the order of labelsFor(), or a widget lands beside the wrong caption.
    if (buysToReturn())
        return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, orderTypeBtn_, stockPriceField_,
                           canUseMoneyLabel_, needRefundLabel_, maxVolumnLabel_, stockVolumnField_});
    return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, needRefundLabel_, maxVolumnLabel_,
                       stockVolumnField_});
}

void SMStockRefundView::stockInfoRead(ZELTCRS& info) {
    needRefundLabel_->setText(info.toStringWithFieldName("stkremain"));
}

void SMStockRefundView::SendQueryMaxVolumn(const std::string& price) {
    // Return in kind has no price to ask a maximum for.
    if (buysToReturn()) SMStockBSView::SendQueryMaxVolumn(price);
}

void SMStockRefundView::clearAfterSubmit(bool placed) {
    SMStockBSView::clearAfterSubmit(placed);
    // A refused order keeps the figure, since the form still shows the same stock.
    if (placed) needRefundLabel_->setText("");
}

void SMStockRefundView::clearData() {
    SMStockBSView::clearData();
    if (needRefundLabel_) needRefundLabel_->setText("");
}

void SMStockRefundView::showCCPicker() {
    // Starts from StockBSView's text because this class's orderText would also add a creditflag,
    // which this query does not set.
    askPickList(kContractsKey, StockBSView::orderText(72, false).pair("creditid", 0).pair("moneytype", 0).pair("rzrq", 1));
}

void SMStockRefundView::setStockCode(const std::string& code, const std::string&, const std::string&) {
    // A picked contract gives its code only.
    setStockCode(code);
}

void SMStockRefundView::verifyInput() {
    const std::string kind = kindWord();
    const std::string side = buysToReturn() ? "买入" : "委托";
    if (refuseCodeOrQuantity(side)) return;
    const std::string& code = stockCode();
    std::string message;
    const std::string head = "\n股东账号:" + getSelectedAccountName() + "\n证券代码:" + code +
                             "\n证券名称:" + m_stockNameLabel().text();
    // Return in kind has neither price nor order type, so its message goes from the stock name to
    // the quantity.
    if (!buysToReturn()) {
        message = "操作类别:" + kind + "委托" + head;
    } else {
        const auto type = selectedOrderType();
        const std::string typeLine = "\n委托类型:" + (type ? type->name : std::string());
        // Only the first order type needs a price. With another index the price is neither checked
        // nor listed.
        if (m_nOrderIndex == 0) {
            if (auto problem = checkPrice(kind)) {
                showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
                return;
            }
            message = "操作类别:" + kind + head + typeLine + "\n" + side + "价格:" + priceText();
        } else {
            message = "操作类别:" + kind + "委托" + head + typeLine;
        }
    }
    message += "\n" + side + "数量:" + quantityText() + "\n\n是否确认以上" + kind + "委托?";
    confirmOrder(kind + "交易确认", message, kind, buysToReturn() ? kBuyColor : kSellColor, [this] { submit(); });
}
