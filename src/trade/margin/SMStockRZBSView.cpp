/*
 * Provides the two order forms that borrow from the firm, financing buy and short sell, as
 * variants of SMStockBSView. The type given to the constructor decides the labels, the widgets of
 * the rows, the credit flag and the wording. verifyInput checks the form and passes submit() to
 * confirmOrder.
 */
#include "trade/margin/SMStockRZBSView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeValueText.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

std::vector<std::string> labelsFor(int type) {
    if (type == 0)
        return {"股东代码:", "证券代码:", "证券名称:", "委托类型:", "买入价格:", "可用额度:", "最大可融:", "买入数量:", " "};
    return {"股东代码:", "证券代码:", "证券名称:", "卖出价格:", "最大可卖:", "卖出数量:", " "};
}

} // namespace

SMStockRZBSView::SMStockRZBSView(const gfx::Rect& frame, int type) : SMStockBSView(frame, type, labelsFor(type)) {
    m_bQuickTrade = false;
    if (type == 1 && stockbsOrderView()) {
        // The panel beside the seven shorter rows.
        const double table = m_funTableView().frame().width();
        // With a height of 350 a row is 50, so the panel is 350 - 50 - 10 = 290 high. Starting at
        // 7 it ends at 297, just above 300, where the seventh row begins.
        const double rowHeight = frame.height() / 7;
        stockbsOrderView()->setFrame({table - 3, 7, frame.width() - table, frame.height() - rowHeight - 10});
    }
    reloadRows();
}

std::string SMStockRZBSView::operationWord() const {
    return m_bsType() == 0 ? "融资买入" : "融券卖出";
}

TradeRequestText SMStockRZBSView::orderText(int sfunc, bool buySide) {
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    // The two flags differ only in case, so the letter must reach the counter unchanged.
    text.pair("creditid", 0).pair("creditflag", buySide ? "a" : "A");
    return text;
}

std::shared_ptr<ui::View> SMStockRZBSView::getCellAtIndexPath(int row) {
    // Nine labels mean financing buy. The short-sell form has seven and no order-type row, so its
    // price field sits in row 3 instead of row 4 and it needs its own widget list.
    if (getFieldCount() == 9) return SMTradeFunStockBSView::getCellAtIndexPath(row);
    return rowOf(row, {accountInfoBtn_, stockCodeField_, stockNameLabel_, stockPriceField_, maxVolumnLabel_,
                       stockVolumnField_});
}

void SMStockRZBSView::setStockCode(const std::string& code) {
    // Every code starts a fresh form here, quick or not.
    m_bQuickTrade = false;
    SMStockBSView::setStockCode(code);
}

void SMStockRZBSView::showCCPicker() {
    askPickList(kShortSellableKey, StockBSView::orderText(131, false).pair("creditid", 0).pair("rzrq", 1)
                                       .pair("market", "").pair("stkcode", ""));
}

void SMStockRZBSView::verifyInput() {
    const bool buy = m_bsType() == 0;
    const std::string side = buy ? "买入" : "卖出";
    const std::string operation = operationWord();
    if (refuseCodeOrQuantity(side)) return;
    const std::string& code = stockCode();
    const auto type = selectedOrderType();
    // The short-sell form offers no order type, so its price is checked and listed whatever
    // m_nOrderIndex holds.
    const bool firstType = !buy || m_nOrderIndex == 0;
    std::string message = "操作类别:" + operation + "\n股东账号:" + getSelectedAccountName() + "\n证券代码:" + code +
                          "\n证券名称:" + m_stockNameLabel().text() +
                          "\n委托类型:" + (type ? type->name : std::string());
    if (firstType) {
        // A missing type counts as a limit order. A price of 0 is refused for key 'B', 'S' or no
        // type, but passes for another key.
        const bool limit = !type || type->key == 'B' || type->key == 'S';
        if (limit && trade::doubleValue(priceText()) <= 0) {
            showAlertMsg(TradeAlerts::kTipTitle, "请输入" + operation + "价格", std::string());
            return;
        }
        message += "\n" + side + "价格:" + priceText();
    }
    message += "\n" + side + "数量:" + quantityText() + "\n\n是否确认以上" + operation + "委托?";
    confirmOrder(operation + "交易确认", message, operation, buy ? kBuyColor : kSellColor, [this] { submit(); });
}
