/*
 * Order form for subscribing to an ETF with cash, built on the shared listed-fund form. The
 * entered code drives a lookup whose result sets go to readInfo; the button's path runs from
 * verifyInput through a confirmation to submit, which sends the order.
 */
#include "trade/fund/EtfBSCashRGView.h"

#include "gfx/Image.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

EtfBSCashRGView::EtfBSCashRGView(const gfx::Rect& frame)
    : ListedFundForm(frame, {"股东代码:", "ETF 代码:", "ETF 名称:", "可用资金:", "认购上限:", "认购份额:", " "}) {
    setFunButtonTitle("现金认购");
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    m_stockVolumnField().setPlaceholder("输入份额");
    clearData();
}

std::shared_ptr<ui::View> EtfBSCashRGView::getCellAtIndexPath(int row) {
    // The order must match the constructor's labels. The seventh label is blank and has no widget,
    // so row 6 gets null, as does a row out of range.
    const std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_,   stockCodeField_, stockNameLabel_,
                                                 canUseMoneyLabel_, maxVolumnLabel_, stockVolumnField_};
    return rowWithWidget(row, row >= 0 && row < 6 ? widgets[row] : nullptr);
}

void EtfBSCashRGView::sendQueryTradeInfo() {
    sendLookup(kStockInfoKey, lookupText(4, kFlag, stockCode()),
               [this](const ZELTCRS::List& sets) { readInfo(sets, {}); });
}

void EtfBSCashRGView::verifyInput() {
    // The first problem found ends the check, with the code judged before the quantity.
    if (auto problem = checkCode(stockCode(), "请输入ETF 代码", "输入的ETF 代码有误")) return refuse(*problem);
    if (quantityText().empty()) return refuse("请输入认购份额");
    const std::string message = "操作类别:网下现金认购\n股东账号:" + getSelectedAccountName() + "\nETF 代码:" +
                                stockCode() + "\nETF 名称:" + m_stockNameLabel().text() + "\n认购份额:" +
                                quantityText() + "\n\n是否确认以上认购委托?";
    // Nothing is sent until the customer confirms.
    confirmOrder("委托确认提示", message, "认购", fundform::kConfirmRed, [this] { submit(); });
}

void EtfBSCashRGView::submit() {
    // The ETF code travels in ofcode, while stkcode and price are sent empty.
    sendListedOrder(TradeRequestText().session().functions(500, 220).pair("stkcode", "").pair("ofcode", stockCode())
                        .pair("price", "").pair("orderqty", quantityText()).pair("market", getSelectedAccountMarket())
                        .pair("secuid", getSelectedAccountName()).pair("bsflag", kFlag).pair("ordertime", orderTime()),
                    "网下现金认购委托已提交,委托序号为", "sno");
}
