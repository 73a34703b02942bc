/*
 * Builds the form that sells collateral to repay financing debt, on top of the sell side of
 * SMStockBSView. The stock information reply fills in the amount owed through stockInfoRead.
 * verifyInput then checks the fields, composes the confirmation text and hands submit() to
 * confirmOrder as the action to run.
 */
#include "trade/margin/SMSellStockRefundView.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

constexpr const char* kOperation = "卖券还款";

} // namespace

// The base is given 1, the sell side, whatever type the caller passes.
SMSellStockRefundView::SMSellStockRefundView(const gfx::Rect& frame, int type)
    : SMStockBSView(frame, 1,
                    {"股东代码:", "证券代码:", "证券名称:", "委托类型:", "委托价格:", "需还金额:", "最大可卖:",
                     "卖出数量:", " "}) {
    needRefundLabel_ = ui::View::create<ui::Label>();
    setDefaultLabel(*needRefundLabel_, "", gfx::Color::whiteColor());
    needRefundLabel_->setFont(gfx::Font::boldSystem(15));
    setFunButtonTitle(kOperation);
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    m_bQuickTrade = false;
    // Virtual calls made while the base was being constructed could not reach this class's
    // getCellAtIndexPath, so the rows are built again now that the label exists.
    reloadRows();
}

TradeRequestText SMSellStockRefundView::orderText(int sfunc, bool buySide) {
    // Starts from StockBSView and skips SMStockBSView, whose version would already add creditid
    // and a creditflag of 7 for a sale.
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    text.pair("creditid", 0).pair("creditflag", "b");
    return text;
}

std::shared_ptr<ui::View> SMSellStockRefundView::getCellAtIndexPath(int row) {
    // The money owed takes the usable-funds row.
    if (row == 5 && needRefundLabel_) return rowWithWidget(row, needRefundLabel_);
    return SMTradeFunStockBSView::getCellAtIndexPath(row);
}

void SMSellStockRefundView::stockInfoRead(ZELTCRS& info) {
    needRefundLabel_->setText(info.toStringWithFieldName("fundavl"));
}

void SMSellStockRefundView::clearAfterSubmit(bool placed) {
    SMStockBSView::clearAfterSubmit(placed);
    if (placed) needRefundLabel_->setText("");
}

void SMSellStockRefundView::clearData() {
    SMStockBSView::clearData();
    if (needRefundLabel_) needRefundLabel_->setText("");
}

void SMSellStockRefundView::setStockCode(const std::string& code, const std::string&, const std::string&) {
    // A picked position gives its code only: the reply chooses the account
    // and the maximum.
    SMTradeFunStockBSView::clearData();
    m_stockCodeField().setText(code);
    sendQueryTradeInfo();
}

void SMSellStockRefundView::verifyInput() {
    if (refuseCodeOrQuantity("卖出")) return;
    const std::string& code = stockCode();
    const auto type = selectedOrderType();
    std::string message = std::string("操作类别:") + kOperation + "\n股东账号:" + getSelectedAccountName() +
                          "\n证券代码:" + code + "\n证券名称:" + m_stockNameLabel().text() +
                          "\n委托类型:" + (type ? type->name : std::string());
    // Only the first order type has its price checked and listed; with another index the message
    // goes from the type straight to the quantity.
    if (m_nOrderIndex == 0) {
        if (auto problem = checkPrice(kOperation)) {
            showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
            return;
        }
        message += "\n委托价格:" + priceText();
    }
    message += "\n委托数量:" + quantityText() + "\n\n是否确认以上" + kOperation + "委托?";
    confirmOrder(std::string(kOperation) + "交易确认", message, kOperation, kBuyColor, [this] { submit(); });
}
