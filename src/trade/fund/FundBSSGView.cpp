/*
 * Buys an open-end fund for an amount of cash, as a purchase or as a subscription. subscription_
 * is fixed at construction and selects the wording, the trdid, the order function and the order
 * key, so one body of code serves both forms. A lookup fills the labels, tacode_ and errmsg_;
 * FundFormView then uses inputProblem(), showSubmitOK() and submit() to check, confirm and send.
 */
#include "trade/fund/FundBSSGView.h"

#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSSGView::FundBSSGView(const gfx::Rect& frame, bool subscription)
    : FundFormView(frame), subscription_(subscription) {
    // word() reads subscription_, which the initialiser list has already set.
    addCaptions({"基金代码:", "基金名称:", "基金净值:", "可用资金:", word() + "金额:"});
    addCodeField();
    ofname_ = addValueLabel(14, true);
    value_ = addValueLabel(14, false);
    usableFunds_ = addValueLabel(14, true);
    addAmountField("输入金额");
    addListAndButtons(subscription_ ? 0 : 1, word());
    const double top =
        layoutRows({ofcode_.get(), ofname_.get(), value_.get(), usableFunds_.get(), price_.get()});
    const double w = frame.width();
    // At width 320 the buttons span 132 to 202 and 218 to 288, centred on three quarters of the
    // width.
    btnOK_->setFrame({w * 3 / 4 - 108, top + 2, 70, 22});
    btnReset_->setFrame({w * 3 / 4 - 22, top + 2, 70, 22});
}

void FundBSSGView::sendFundInfo() {
    TradeRequestText text;
    text.functions(100, 24, true).session().pair("trdid", subscription_ ? "240020" : "240022");
    text.pair("tacode", tacode_.value_or("")).pair("moneytype", "0").pair("ofcode", ofcode_->text());
    sendInfo(kInfoKey, text, [this](const ZELTCRS::List& sets) { showFundInfo(sets); });
}

void FundBSSGView::showFundInfo(const ZELTCRS::List& sets) {
    // Cleared first so that a risk text from an earlier fund cannot carry over. The fund, cash and
    // risk sets are then read independently; one without a row leaves its labels as they were.
    errmsg_.reset();
    if (ZELTCRS* fund = trade::setAt(sets, 1); fund && fund->fetchFirst()) {
        tacode_ = fund->toStringWithFieldName("tacode");
        value_->setText(fund->toStringWithFieldName("nav"));
        ofcode_->setText(fund->toStringWithFieldName("ofcode"));
        ofname_->setText(fund->toStringWithFieldName("ofname"));
    }
    if (ZELTCRS* cash = trade::setAt(sets, 2); cash && cash->fetchFirst())
        usableFunds_->setText(cash->toStringWithFieldName("fundavl"));
    if (ZELTCRS* risk = trade::setAt(sets, 3); risk && risk->fetchFirst())
        errmsg_ = risk->toStringWithFieldName("errmsg");
}

std::string FundBSSGView::inputProblem() const {
    // Text that does not start with a number parses as 0, so it is refused like an empty field or
    // "0.00".
    if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0) return "请输入" + word() + "金额";
    return {};
}

void FundBSSGView::showSubmitOK() {
    const std::string message = "操作类别:基金" + word() + "\n基金代码:" + ofcode_->text() + "\n基金名称:" +
                                ofname_->text() + "\n" + word() + "金额:" + price_->text() + "\n";
    showConfirmAlert("基金" + word() + "确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSSGView::submit() {
    TradeRequestText text;
    // The trdid must be the one sendFundInfo() asked with: 240020 goes with function 34, 240022
    // with function 35.
    text.functions(500, subscription_ ? 34 : 35, true).session().pair("trdid", subscription_ ? "240020" : "240022");
    text.pair("tacode", tacode_.value_or("")).pair("ofcode", ofcode_->text()).pair("orderamt", price_->text());
    sendOrder(subscription_ ? "FundRequestAcquiredSubmit" : "FundRequestApplySubmit", text);
}
