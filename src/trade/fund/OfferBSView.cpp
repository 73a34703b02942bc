/*
 * Builds and runs a seven-row tender-offer form whose wording, flag and row order come from a
 * Member and whose one variable row follows curMarket_. setCurMarket is the single place that
 * changes the market and redraws captions and cells, and it runs on creation, on an account
 * change, after a stock lookup and after an accepted order. An order goes verifyInput,
 * confirmOrder, submit; the value of the variable row leaves as price in markets 1 and 3 and as
 * remark elsewhere.
 */
#include "trade/fund/OfferBSView.h"

#include <cstdio>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

// The last number is how far the rows rise while the variant row is edited: 120 here, where that
// row is index 4, and 80 in kDelete, where it is index 3.
const OfferBSView::Member OfferBSView::kApply{"要约申报", "申报", "预受数量", "可用股数", "Y", true, 120};
const OfferBSView::Member OfferBSView::kDelete{"要约解除", "解除", "解除数量", "解除上限", "E", false, 80};

int OfferBSView::getMarketWithMarket(std::int32_t market) {
    return market == 1 || market == 3 ? 1 : 0;
}

// member_ keeps a reference, so the Member passed in must outlive the form; kApply and kDelete are
// static and do.
OfferBSView::OfferBSView(const gfx::Rect& frame, const Member& member)
    // Seven rows from the start; the variant row's caption follows the market below.
    : ListedFundForm(frame, std::vector<std::string>(7, " ")), member_(member) {
    setFunButtonTitle(member_.operation);
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    m_stockVolumnField().setPlaceholder("输入数量");
    setCaptionColumn("收购人代码:");
    m_stockPriceField().addTarget(this, &OfferBSView::priceEditStarted, ui::ControlEvents::EditingDidBegin);
    // Replaces the seven blank captions, so member_ must already be set: the captions are built
    // from it.
    setCurMarket(getFirstAccountMarket());
    clearData();
}

std::string OfferBSView::variantWord() const {
    return isOfferPriceMarket() ? "要约价格" : "收购人代码";
}

// The raise is stored as a positive distance and negated here, so 120 moves the rows by -120.
void OfferBSView::priceEditStarted() {
    liftForKeyboard(m_funTableView(), -member_.priceRaise);
}

void OfferBSView::setCurMarket(std::int32_t market) {
    // The rows and the price field follow the market; the typed text stays.
    curMarket_ = market;
    // curMarket_ has to be assigned before this, because variantWord and isOfferPriceMarket read
    // it.
    const std::string variant = variantWord() + ":", limit = std::string(member_.limit) + ":";
    fieldNames_ = {"股东代码:", "证券代码:", "证券名称:", member_.limitFirst ? limit : variant,
                   member_.limitFirst ? variant : limit, std::string(member_.quantity) + ":", " "};
    m_stockPriceField().setPlaceholder(isOfferPriceMarket() ? "输入价格" : "输入代码");
    reloadRows();
}

std::shared_ptr<ui::View> OfferBSView::getCellAtIndexPath(int row) {
    std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_, stockCodeField_, stockNameLabel_, maxVolumnLabel_,
                                           stockPriceField_, stockVolumnField_};
    // Must mirror the caption order in setCurMarket, or the price field would stand beside the
    // caption of the limit.
    if (!member_.limitFirst) std::swap(widgets[3], widgets[4]);
    // Row 6 has a blank caption and no widget, hence the null.
    return captionRow(row, row >= 0 && row < 6 ? widgets[row] : nullptr);
}

void OfferBSView::sendQueryTradeInfo() {
    sendLookup(kStockInfoKey, lookupText(4, member_.bsflag, stockCode()), [this](const ZELTCRS::List& sets) {
        ZELTCRS* info = trade::setAt(sets, 0);
        // Without a record the form stays as it was, market included.
        if (!info || !info->fetchFirst() || info->rowsAffected() == 0) return;
        // The reply's market decides the row, whatever account is selected.
        const std::int32_t market = info->toIntWithFieldName("market");
        // Tests the market of the reply directly, since curMarket_ still holds the previous one
        // until setCurMarket runs below.
        if (getMarketWithMarket(market) == 1) m_stockPriceField().setText(info->toStringWithFieldName("price"));
        readInfo(sets, {.num = true, .fundavl = false});
        setCurMarket(market);
    });
}

void OfferBSView::SendQueryMaxSellVolumn() {
    setCurMarket(getSelectedAccountMarket());
}

// Reports the first problem only and sends nothing itself; submit runs from the callback handed to
// confirmOrder.
void OfferBSView::verifyInput() {
    if (auto problem = checkCode(stockCode(), "请输入证券代码", "输入的证券代码有误")) return refuse(*problem);
    const std::string word = variantWord();
    if (priceText().empty()) return refuse("请输入" + word);
    const std::string quantity = member_.quantity;
    if (quantityText().empty()) return refuse("请输入" + quantity);
    const std::string message = std::string("操作类别:") + member_.operation + "\n股东账号:" +
                                getSelectedAccountName() + "\n证券代码:" + stockCode() + "\n证券名称:" +
                                m_stockNameLabel().text() + "\n" + word + ":" + priceText() + "\n" + quantity + ":" +
                                quantityText() + "\n\n是否确认以上" + member_.word + "委托?";
    confirmOrder("委托确认提示", message, member_.word, fundform::kConfirmRed, [this] { submit(); });
}

// Formats the typed price with the decimals of the stock: "1.5" gives "1.50" when deciLen_ is 2
// and "1.500" when it is 3. With another deciLen_ the text goes out as typed.
std::string OfferBSView::variantValue() const {
    const std::string& typed = priceText();
    if (deciLen_ != 2 && deciLen_ != 3) return typed;
    char text[64];
    std::snprintf(text, sizeof text, deciLen_ == 2 ? "%0.2f" : "%0.3f",
                  double(float(foundation::text::doubleValue(typed))));
    return text;
}

void OfferBSView::submit() {
    TradeRequestText text;
    text.session().functions(500, 6).pair("stkcode", stockCode()).pair("qty", quantityText())
        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName())
        .pair("bsflag", member_.bsflag);
    // The acquirer's code skips variantValue, because number formatting would alter it.
    if (isOfferPriceMarket())
        text.pair("price", variantValue());
    else
        text.pair("remark", priceText());
    text.pair("ordertime", orderTime());
    sendListedOrder(text, std::string(member_.operation) + "委托已提交,委托序号为", "ordersno");
}

// Empties the variant row, whose text setCurMarket would otherwise keep, and returns to the market
// of the first account.
void OfferBSView::orderAccepted() {
    m_stockPriceField().setText("");
    setCurMarket(getFirstAccountMarket());
}
