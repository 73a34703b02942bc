/*
 * Runs the bond order forms, six kinds told apart by a type from 0 to 5, on top of the stock form.
 * One table row per type supplies the title, the labels and the two request codes, so the same
 * methods serve them all. A code sends the stock-information request, whose reply fills the
 * fields; verifyInput confirms, and submit sends the order and clears the form. The stock form's
 * side checks see neither buy nor sell here, which is why lookups, checks and submit have their
 * own versions.
 */
#include "trade/stock/StockBondBSView.h"

#include "foundation/Date.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);
const gfx::Color kSellGreen = gfx::Color::rgb255(15, 114, 49);
constexpr const char* kFixedPrice = "1.00";

// The position in this table is the form's type, so rows must not be reordered. After the title
// come bsflag and jmlx, then the words for code, name, price, quantity and maximum; on screen the
// maximum stands before the quantity.
const StockBondBSView::Hints kHints[] = {
    {"融资回购", "B", 1, "证券代码", "证券名称", "融资价格", "融资数量", "最大可融"},
    {"融券回购", "S", 1, "证券代码", "证券名称", "融券价格", "融券数量", "最大可融"},
    {"质押券入库", "0n", 2, "证券代码", "证券名称", "入库价格", "入库数量", "最大可入"},
    {"质押券出库", "0p", 2, "证券代码", "证券名称", "出库价格", "出库数量", "最大可出"},
    {"可转债转股", "G", 3, "转股代码", "转股名称", "转股价格", "转股数量", "最大可转"},
    {"可转债回售", "H", 4, "回售代码", "回售名称", "回售价格", "回售数量", "最大可回"},
};

std::vector<std::string> fieldsFor(int type) {
    const auto* h = StockBondBSView::hintsFor(type);
    if (!h) return {};
    auto label = [](const char* text) { return std::string(text) + ":"; };
    // Type 1 has eight rows, as it alone shows the usable funds; the other types have seven. The
    // order must match the widgets in getCellAtIndexPath.
    if (type == 1)
        return {"股东代码:", label(h->code), label(h->name), label(h->price), "可用资金:", label(h->maximum),
                label(h->quantity), " "};
    return {"股东代码:", label(h->code), label(h->name), label(h->price), label(h->maximum), label(h->quantity), " "};
}

} // namespace

const StockBondBSView::Hints* StockBondBSView::hintsFor(int type) {
    // Null outside 0 to 5, so callers check before they read it.
    return type >= 0 && type <= 5 ? &kHints[type] : nullptr;
}

// The type is shifted by 2, so 0 to 5 reach the stock form as 2 to 7. isBuy() is then false, no
// risk tip is taken, and the standard labels never apply. A type without a table row uses the
// wording of type 0.
StockBondBSView::StockBondBSView(const gfx::Rect& frame, int type)
    : StockBSView(frame, type + 2, fieldsFor(type), OwnRows{}), type_(type), hints_(hintsFor(type) ? hintsFor(type) : &kHints[0]) {
    setFunButtonTitle(hints_->title);
    m_funBtn().setBackgroundImage(gfx::Image::named(type == 1 ? "btn_bs.png" : "btn_sell.png"),
                                  ui::ControlState::Normal);
    // Both buttons become a third of the width, 10 points either side of the middle: at width 300
    // the submit button runs from 40 to 140 and the reset button from 160 to 260.
    if (type >= 2) {
        const double width = frame.width();
        gfx::Rect submit = m_funBtn().frame(), reset = m_cancelBtn().frame();
        m_funBtn().setFrame({width / 2 - width / 3 - 10, submit.y(), width / 3, submit.height()});
        m_cancelBtn().setFrame({width / 2 + 10, reset.y(), width / 3, reset.height()});
    }
    // Has to precede the fixed price below, which it would wipe.
    clearData();
    // A pledge goes at par: the price is there, and locked, from the start.
    if (fixedPrice()) {
        m_stockPriceField().setText(kFixedPrice);
        m_stockPriceField().setEnabled(false);
    }
}

StockBondBSView::~StockBondBSView() {
    // The base destructor cancels as well, but only after this class's part is gone, which the
    // handlers sent from here still use.
    requests().cancelAll();
}

std::vector<TradeOrderType> StockBondBSView::getOrderTypeArray() {
    // Every bond order carries a price.
    return {TradeOrderType{"限价委托", 'B', '1'}};
}

std::shared_ptr<ui::View> StockBondBSView::getCellAtIndexPath(int row) {
    // Same order as the labels of fieldsFor. The last row, 7 on type 1 and 6 on the others, lies
    // past the list and gets no widget.
    std::vector<std::shared_ptr<ui::View>> widgets{accountInfoBtn_, stockCodeField_, stockNameLabel_, stockPriceField_};
    if (type_ == 1) widgets.push_back(canUseMoneyLabel_);
    widgets.push_back(maxVolumnLabel_);
    widgets.push_back(stockVolumnField_);
    return rowWithWidget(row, row < int(widgets.size()) ? widgets[std::size_t(row)] : nullptr);
}

void StockBondBSView::clearData() {
    deciLen_ = 0;
    isZq_ = false;
    oldPrice_.reset();
    // The relabelling in there returns at once, because the OwnRows constructor marked the labels
    // as this form's own.
    StockBSView::clearData();
}

void StockBondBSView::setStockCode(const std::string& code) {
    // After a quick trade the form is kept once; otherwise all of it is cleared. A pledge's fixed
    // price goes with that and returns with the reply.
    if (m_bQuickTrade)
        m_bQuickTrade = false;
    else
        clearData();
    m_stockCodeField().setText(code);
    sendQueryTradeInfo();
}

// ---- Stock information and maximum ---------------------------------------------------------

void StockBondBSView::sendQueryTradeInfo() {
    TradeRequester::Options options = quietOptions();
    // The counter marks the error sets the customer must read with errcode 1
    // (an unknown code, a closed business); the others stay silent.
    options.onErrorSet = [this](ZELTCRS& set) {
        if (!set.fetchFirst() || set.toIntWithFieldName("errcode") != 1) return;
        // An ER_String field, when the set has one, carries the text to show; a negative index
        // means it is absent, and the set's general error text is used.
        const std::string text =
            set.fieldsIndexWithName("ER_String") >= 0 ? set.toStringWithFieldName("ER_String") : set.getError();
        showAlertMsg(TradeAlerts::kErrorTitle, text, std::string());
    };
    // Every type asks the same function; bsflag and jmlx tell the counter which business is meant.
    requests().send(kStockInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().session().functions(500, 4).pair("bsflag", hints_->bsflag)
                        .pair("jmlx", hints_->jmlx).pair("stkcode", stockCode()).pair("price", ""),
                    forCurrentCode([this](const ZELTCRS::List& sets) { readStockInfo(sets); }), options);
}

void StockBondBSView::readStockInfo(const ZELTCRS::List& sets) {
    isZq_ = false;
    ZELTCRS* info = trade::setAt(sets, 0);
    // Without a record nothing further is touched, the quote panel included, unlike on the stock
    // form.
    if (!info || !info->fetchFirst() || info->rowsAffected() == 0) return;
    setAccountTypeWithMarket(info->toIntWithFieldName("market"));
    const std::int32_t classid = info->toIntWithFieldName("classid");
    // Set before the maximum is written, as unit() picks "张" or "股" by it.
    isZq_ = classid >= 104 && classid <= 107;
    m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
    // A fixed price ignores the reply's and leaves no reference price behind.
    if (fixedPrice()) {
        m_stockPriceField().setText(kFixedPrice);
    } else {
        m_stockPriceField().setText(info->toStringWithFieldName("price"));
        oldPrice_ = priceText();
    }
    m_maxVolumnLabel().setText(info->toStringWithFieldName("num") + " " + unit());
    if (type_ == 1) m_canUseMoneyLabel().setText(info->toStringWithFieldName("fundavl"));
    deciLen_ = info->toIntWithFieldName("precision");
    showQuoteLevels(*info, sets, deciLen_);
}

void StockBondBSView::SendQueryMaxVolumn(const std::string& price) {
    // Sends nothing: a new price is only written into the field, and only for a full code.
    if (stockCode().size() == 6 && !price.empty()) m_stockPriceField().setText(price);
}

void StockBondBSView::SendQueryMaxSellVolumn() {
    // Type 1 gets its maximum from the stock-information reply alone.
    if (type_ == 1 || stockCode().size() != 6) return;
    TradeRequestText text;
    text.session().functions(500, 181).pair("bsflag", hints_->bsflag).pair("jmlx", hints_->jmlx)
        .pair("stkcode", stockCode());
    text.pair("price", priceText().empty() ? std::string() : orderPriceText(deciLen_));
    text.pair("market", accountMarket()).pair("secuid", getSelectedAccountName());
    TradeRequester::Options options = quietOptions();
    // Replaces the silent handler of quietOptions, so an error answer shows zero rather than
    // leaving the former maximum standing.
    options.onFailure = [this](const std::string&) { m_maxVolumnLabel().setText("0 张"); };
    requests().send(kMaxSellKey, TradeNetwork::kQueryTries, text,
                    forCurrentCode([this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        const bool rows = set && set->fetchFirst() && set->rowsAffected() > 0;
                        m_maxVolumnLabel().setText((rows ? set->toStringWithFieldName("maxstkqty") : "0") + " " +
                                                   unit());
                    }),
                    options);
}

// ---- Checks, confirmation, submit ---------------------------------------------------------

void StockBondBSView::verifyInput() {
    std::string problem;
    // Only the first problem is told, in the order code, price, quantity, and in the words of the
    // form's type. A price that reads as zero counts as missing.
    if (stockCode().empty())
        problem = std::string("请输入") + hints_->code;
    else if (stockCode().size() != 6)
        problem = std::string("输入的") + hints_->code + "有误";
    else if (trade::doubleValue(priceText()) == 0)
        problem = std::string("请输入") + hints_->price;
    else if (quantityText().empty())
        problem = std::string("请输入") + hints_->quantity;
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    const std::string title = hints_->title;
    const std::string message = "操作类别:" + title + "\n股东账号:" + getSelectedAccountName() + "\n" + hints_->code +
                                ":" + stockCode() + "\n" + hints_->name + ":" + m_stockNameLabel().text() + "\n" +
                                hints_->price + ":" + orderPriceText(deciLen_) + "\n" + hints_->quantity + ":" +
                                quantityText() + "\n\n是否确认以上" + title + "委托?";
    // The base's submit is not virtual; the call here reaches this class's own version because it
    // is made from this class.
    confirmOrder("委托确认提示", message, "确认", type_ == 1 ? kBuyRed : kSellGreen, [this] { submit(); });
}

void StockBondBSView::submit() {
    // The teller is built twice with the same text: one goes to sendOrder, the other is kept in
    // the reply handler for tellOrder.
    sendOrder(TradeRequestText()
                  .session()
                  .functions(500, 6)
                  .pair("stkcode", stockCode())
                  .pair("price", orderPriceText(deciLen_))
                  .pair("qty", quantityText())
                  .pair("market", accountMarket())
                  .pair("secuid", getSelectedAccountName())
                  .pair("bsflag", hints_->bsflag)
                  .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970())),
              orderTeller(std::string(hints_->title) + "委托已提交,委托序号为"),
              [this, tell = orderTeller(std::string(hints_->title) + "委托已提交,委托序号为")](
                  const ZELTCRS::List& sets) {
                  if (tellOrder(tell, sets)) {
                      // The tag keeps the closing of this alert apart from the risk tips in the
                      // inherited alertView.
                      if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
                  }
                  clearData();
                  // Clearing emptied the price, and the locked field gives the customer no way to
                  // enter it again.
                  if (fixedPrice()) m_stockPriceField().setText(kFixedPrice);
              });
}
