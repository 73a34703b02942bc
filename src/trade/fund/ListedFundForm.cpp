/*
 * Gives the exchange-side fund forms their common lookups, reply handling and order cycle. A
 * derived form builds a request with lookupText, sends it through sendLookup and passes the reply
 * to readInfo, which fills the labels and quote panel and stores the price precision. After its
 * own checks it calls sendListedOrder, which resets the form only when the reply brings an order
 * number. The stored precision lasts until clearData and steers what the price field accepts.
 */
#include "trade/fund/ListedFundForm.h"

#include <cmath>
#include <string_view>

#include "foundation/Date.h"
#include "gfx/Text.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

ListedFundForm::ListedFundForm(const gfx::Rect& frame, std::vector<std::string> fields)
    : SMTradeFunStockBSView(frame, std::move(fields), /*withHQ*/ true) {}

// Precision 0 means not known yet, so the price rule goes back to three decimals until the next
// information reply.
void ListedFundForm::clearData() {
    deciLen_ = 0;
    SMTradeFunStockBSView::clearData();
}

// The order matters: clearing after setText would wipe the new code, and the lookup is sent for
// the code found in the field.
void ListedFundForm::setStockCode(const std::string& code) {
    clearData();
    m_stockCodeField().setText(code);
    sendQueryTradeInfo();
}

// Codes and quantities take digits only. A price takes as many decimals as the fund's precision,
// so 2 allows two, while 0 allows three. Changes to any other field are refused, so a form with
// more fields must answer for them before calling this.
bool ListedFundForm::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                   const std::string& text) {
    if (&field == &m_stockCodeField() || &field == &m_stockVolumnField())
        return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
    if (&field == &m_stockPriceField()) {
        if (!priceTakesDecimals()) return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
        return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, deciLen_ == 0 ? 3 : deciLen_);
    }
    return false;
}

TradeRequestText ListedFundForm::lookupText(int sfunc, const std::string& bsflag, const std::string& code,
                                            const std::string& extraPair) {
    TradeRequestText text;
    text.session().functions(500, sfunc).pair("bsflag", bsflag);
    // The extra is already a whole name=value piece such as "hiqtyflag=Y", so it is added raw and
    // not as a pair.
    if (!extraPair.empty()) text.raw(extraPair);
    return text.pair("fundid", "").pair("stkcode", code).pair("price", "");
}

void ListedFundForm::sendLookup(const char* key, const TradeRequestText& text, TradeRequester::ReplyHandler onReply) {
    TradeRequester::Options options;
    options.onFailure = [](const std::string&) {};
    options.onTransportFailure = [this](const std::string& message) {
        showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
    };
    // The form's stock is asked about while its code is in the field; the
    // component's code is another field's.
    if (std::string_view(key) != kComponentInfoKey) onReply = forCurrentCode(std::move(onReply));
    requests().send(key, TradeNetwork::kQueryTries, text, std::move(onReply), options);
}

// The first set describes the fund and the optional second one holds the quote levels. Nothing on
// the form is touched when the first set has no row, so the earlier labels and precision stay.
bool ListedFundForm::readInfo(const ZELTCRS::List& sets, InfoFields fields) {
    ZELTCRS* info = trade::setAt(sets, 0);
    if (!info || !info->fetchFirst() || info->rowsAffected() == 0) return false;
    setAccountTypeWithMarket(info->toIntWithFieldName("market"));
    m_stockNameLabel().setText(info->toStringWithFieldName("stkname"));
    if (fields.num) m_maxVolumnLabel().setText(info->toStringWithFieldName("num"));
    if (fields.fundavl) m_canUseMoneyLabel().setText(info->toStringWithFieldName("fundavl"));
    // Stored before the panel is filled, since the panel formats with the same precision.
    deciLen_ = info->toIntWithFieldName("precision");
    ZELTCRS* levels = trade::setAt(sets, 1);
    if (levels && stockbsOrderView()) {
        levels->fetchFirst();
        stockbsOrderView()->fillWithRecordSets(*info, *levels, deciLen_);
        // The panel refreshes itself from the quote's own code and exchange.
        const bool own = levels->fieldsIndexWithName("code") >= 0;
        // Code and exchange are taken from the same set, so the panel never pairs the code of one
        // with the exchange of the other. The levels are preferred when they have a "code" column;
        // otherwise the fund's own row is used.
        const ZELTCRS& source = own ? *levels : *info;
        stockbsOrderView()->setCodeAndExchid(source.toStringWithFieldName("code"),
                                             source.toIntWithFieldName("exchid"));
    }
    return true;
}

// An incomplete code sends nothing and leaves the label alone. A reply without a row shows "0", so
// the maximum of an earlier account does not remain.
void ListedFundForm::sendMaxSellQuantity(const std::string& bsflag) {
    if (stockCode().size() != 6) return;
    sendLookup(kMaxSellKey,
               TradeRequestText().session().functions(500, 182).pair("bsflag", bsflag).pair("stkcode", stockCode())
                   .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName()),
               [this](const ZELTCRS::List& sets) {
                   ZELTCRS* set = trade::setAt(sets, 0);
                   const bool rows = set && set->fetchFirst() && set->rowsAffected() > 0;
                   m_maxVolumnLabel().setText(rows ? set->toStringWithFieldName("maxstkqty") : "0");
               });
}

std::int64_t ListedFundForm::orderTime() {
    return std::int64_t(foundation::Date::now().timeIntervalSince1970());
}

// The teller holds copies of the prefix and field name and no pointer to the form, so it can word
// an answer without it. With the prefix "基金赎回委托已提交,委托序号为" and number 123, the text ends in
// "委托序号为123".
void ListedFundForm::sendListedOrder(const TradeRequestText& text, const std::string& resultPrefix,
                                     const char* numberField) {
    const std::string field = numberField;
    const TradeSubmitTeller tell = [resultPrefix, field](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        const auto number = fundform::orderNumber(sets, field.c_str());
        if (!number) return {TradeAlerts::kTipTitle, kUnknownResult, false};
        return {TradeAlerts::kTipTitle, resultPrefix + *number, true};
    };
    sendOrder(text, tell, [this, tell](const ZELTCRS::List& sets) {
        // A reply without a number stops here, which keeps the entered order on the form.
        // Otherwise orderAccepted runs while the fields are still filled, and clearData comes
        // last.
        if (!tellOrder(tell, sets)) return;
        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
        orderAccepted();
        clearData();
    });
}

// An empty result means the code passes: "" gives the first message, "1600" the second, and
// "160001" none. Only the length is checked, as the fields' input rule already keeps to digits.
std::optional<std::string> ListedFundForm::checkCode(const std::string& code, const std::string& empty,
                                                     const std::string& wrong) {
    if (code.empty()) return empty;
    if (code.size() != 6) return wrong;
    return std::nullopt;
}

void ListedFundForm::refuse(const std::string& message) {
    showAlertMsg(TradeAlerts::kTipTitle, message, std::string());
}

// With a table 320 wide, captions 75 wide and rows 44 high, the caption starts at 10 and the value
// at 85, 229 wide and 38 high, ending 6 short of the right edge. The width is rounded up so the
// widest caption fits, and is held at zero or more for the value in a narrow table. Rows already
// built get the new rectangles only through the reload.
void ListedFundForm::setCaptionColumn(const std::string& widest) {
    const double t = m_funTableView().frame().width();
    const double w = std::ceil(gfx::measureText(widest, gfx::Font::boldSystem(15)).width);
    const double r = getFieldHeight();
    cellFieldNameRect_ = {10, 0, w, r};
    cellFieldRect_ = {10 + w, 3, std::max(0.0, t - 16 - w), r - 6};
    captionsRight_ = true;
    reloadRows();
}

// The caption is expected as the row's first subview. If that is not a label, or setCaptionColumn
// was not called, the row is returned with its standard alignment.
std::shared_ptr<ui::View> ListedFundForm::captionRow(int row, const std::shared_ptr<ui::View>& widget) {
    auto view = rowWithWidget(row, widget);
    if (captionsRight_ && !view->subviews().empty())
        if (auto* caption = dynamic_cast<ui::Label*>(view->subviews().front().get()))
            caption->setTextAlignment(ui::TextAlignment::Right);
    return view;
}

