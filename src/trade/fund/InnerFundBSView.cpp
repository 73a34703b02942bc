/*
 * Runs five listed-fund order forms from one table of texts, flags and function numbers. The type
 * picks a table row at construction, and the captions, lookups, confirmation and order all read
 * from that row. Entering a fund leads to an information request whose reply fills the labels;
 * verifyInput then checks the fields and asks for confirmation, and only the confirmed callback
 * reaches submit.
 */
#include "trade/fund/InnerFundBSView.h"

#include "gfx/Image.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Indexed by type, so the order of the rows is fixed: type 4 must find the redemption, with flag
// "4", function 500/5 and the maximum request switched on. A new operation also needs the bound in
// memberFor raised.
const InnerFundBSView::Member kMembers[] = {
    {"基金认购", "认购", "认购上限", "认购份额", "输入份额", "5", 4, false, true},
    {"基金申购", "申购", "申购上限", "申购金额", "输入金额", "3", 4, false, true},
    {"基金拆分", "拆分", "可分数量", "拆分份额", "输入份额", "85", 4, true, false},
    {"基金合并", "合并", "可合数量", "合并份额", "输入份额", "86", 4, true, false},
    {"基金赎回", "赎回", "赎回上限", "赎回份额", "输入份额", "4", 5, true, false},
};

constexpr gfx::Color kSellGreen = gfx::Color::rgb255(15, 114, 49);

// The captions follow the widget order of getCellAtIndexPath. The blank seventh one has no widget
// there, so row 6 gets a null widget.
std::vector<std::string> fieldsFor(const InnerFundBSView::Member& m) {
    return {"股东代码:", "基金代码:", "基金名称:", "可用资金:", std::string(m.limit) + ":",
            std::string(m.quantity) + ":", " "};
}

} // namespace

const InnerFundBSView::Member* InnerFundBSView::memberFor(int type) {
    return type >= 0 && type <= 4 ? &kMembers[type] : nullptr;
}

// The base class needs its captions before member_ exists, which is why memberFor is asked again
// in the initializer list. A type outside 0 to 4 takes the texts of the subscription.
InnerFundBSView::InnerFundBSView(const gfx::Rect& frame, int type)
    : ListedFundForm(frame, fieldsFor(memberFor(type) ? *memberFor(type) : kMembers[0])), type_(type),
      member_(memberFor(type) ? memberFor(type) : &kMembers[0]) {
    setFunButtonTitle(member_->operation);
    m_funBtn().setBackgroundImage(gfx::Image::named(member_->buySide ? "btn_bs.png" : "btn_sell.png"),
                                  ui::ControlState::Normal);
    m_stockVolumnField().setPlaceholder(member_->placeholder);
    clearData();
}

std::shared_ptr<ui::View> InnerFundBSView::getCellAtIndexPath(int row) {
    const std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_,   stockCodeField_,  stockNameLabel_,
                                                 canUseMoneyLabel_, maxVolumnLabel_,  stockVolumnField_};
    return rowWithWidget(row, row >= 0 && row < 6 ? widgets[row] : nullptr);
}

// The empty InfoFields keeps both defaults, so the reply fills the limit label from "num" and the
// usable funds from "fundavl".
void InnerFundBSView::sendQueryTradeInfo() {
    // The subscription also asks for the offer's upper limit.
    sendLookup(kStockInfoKey,
               lookupText(member_->infoSfunc, member_->bsflag, stockCode(), type_ == 0 ? "hiqtyflag=Y" : ""),
               [this](const ZELTCRS::List& sets) { readInfo(sets, {}); });
}

void InnerFundBSView::SendQueryMaxSellVolumn() {
    if (member_->asksMaximum) sendMaxSellQuantity(member_->bsflag);
}

void InnerFundBSView::verifyInput() {
    const std::string quantity = member_->quantity;
    if (auto problem = checkCode(stockCode(), "请输入基金代码", "输入的基金代码有误")) return refuse(*problem);
    if (quantityText().empty()) return refuse("请输入" + quantity);
    const std::string word = member_->word;
    const std::string message = std::string("操作类别:") + member_->operation + "\n股东账号:" +
                                getSelectedAccountName() + "\n基金代码:" + stockCode() + "\n基金名称:" +
                                m_stockNameLabel().text() + "\n" + quantity + ":" + quantityText() + "\n\n是否确认以上" +
                                word + "委托?";
    confirmOrder("委托确认提示", message, word, member_->buySide ? fundform::kConfirmRed : kSellGreen,
                 [this] { submit(); });
}

// Runs from the confirmation's callback, so the order time is that of the confirmation and not of
// the first tap. The price pair is sent empty; the quantity field holds units or money depending
// on the operation.
void InnerFundBSView::submit() {
    sendListedOrder(TradeRequestText().session().functions(500, 6).pair("stkcode", stockCode()).pair("price", "")
                        .pair("qty", quantityText()).pair("market", getSelectedAccountMarket())
                        .pair("secuid", getSelectedAccountName()).pair("bsflag", member_->bsflag)
                        .pair("ordertime", orderTime()),
                    std::string(member_->operation) + "委托已提交,委托序号为", "ordersno");
}
