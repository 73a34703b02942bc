/*
 * Converts units of one fund into another through two separate lookups. sendFundInfo() fills the
 * source fund's name, usable units and tacode_; sendTargetInfo() fills the target's name and the
 * risk text in errmsg_. FundFormView drives the cycle through the overrides: inputProblem() judges
 * the fields, showSubmitOK() asks for confirmation, and submit() builds the order from the fields
 * and tacode_.
 */
#include "trade/fund/FundBSChangeView.h"

#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSChangeView::FundBSChangeView(const gfx::Rect& frame) : FundFormView(frame) {
    addCaptions({"基金代码:", "基金名称:", "转入代码:", "转入名称:", "转换份额:", "最大可转:"});
    addCodeField();
    ofname_ = addValueLabel(14, true);
    inturnofcode_ = addOtherCodeField([this] { sendTargetInfo(); });
    inturnofname_ = addValueLabel(14, true);
    addAmountField("输入金额");
    maxbsVol_ = addValueLabel(14, true);
    addListAndButtons(5, "转换");
    const double top = layoutRows({ofcode_.get(), ofname_.get(), inturnofcode_.get(), inturnofname_.get(),
                                   price_.get(), maxbsVol_.get()});
    const double w = frame.width();
    // The buttons sit 12 points either side of the centre: at width 320 the first spans 68 to 148
    // and the second 172 to 252.
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSChangeView::sendFundInfo() {
    sendInfo("FundRequestFundInfo",
             TradeRequestText().functions(500, 41, true).session().pair("ofcode", ofcode_->text()),
             [this](const ZELTCRS::List& sets) {
                 ZELTCRS* set = trade::setAt(sets, 0);
                 // Without a row the earlier code, name and units stay as they are.
                 if (!set || !set->fetchFirst()) return;
                 tacode_ = set->toStringWithFieldName("tacode");
                 ofcode_->setText(set->toStringWithFieldName("ofcode"));
                 ofname_->setText(set->toStringWithFieldName("ofname"));
                 maxbsVol_->setText(set->toStringWithFieldName("ofavl"));
             });
}

void FundBSChangeView::sendTargetInfo() {
    sendInfo("FundRequestInturnFundInfo",
             TradeRequestText().functions(100, 24, true).session().pair("trdid", "240036").pair("tacode", "")
                 .pair("moneytype", "0").pair("ofcode", inturnofcode_->text()),
             [this](const ZELTCRS::List& sets) {
                 // Drop the risk text of an earlier target first, since this reply may carry none.
                 errmsg_.reset();
                 // The fund (set 1) and the risk text (set 3) are read independently, so either
                 // may be missing without losing the other.
                 if (ZELTCRS* fund = trade::setAt(sets, 1); fund && fund->fetchFirst()) {
                     inturnofcode_->setText(fund->toStringWithFieldName("ofcode"));
                     inturnofname_->setText(fund->toStringWithFieldName("ofname"));
                 }
                 if (ZELTCRS* risk = trade::setAt(sets, 3); risk && risk->fetchFirst())
                     errmsg_ = risk->toStringWithFieldName("errmsg");
             });
}

std::string FundBSChangeView::inputProblem() const {
    if (inturnofcode_->text().empty()) return "请输入转入基金代码";
    // The name is filled only by the lookup's reply, so a six-character code that found no fund is
    // refused here as well.
    if (inturnofcode_->text().size() != 6 || inturnofname_->text().empty()) return "转入基金代码有误";
    // strtod gives 0 for text that does not start with a number, so "abc" is refused just like
    // "0.00".
    if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0) return "请输入转换基金份额";
    return {};
}

void FundBSChangeView::showSubmitOK() {
    const std::string message = "操作类别:基金转换\n基金代码:" + ofcode_->text() + "\n基金名称:" + ofname_->text() +
                                "\n转入代码:" + inturnofcode_->text() + "\n转入名称:" + inturnofname_->text() +
                                "\n转换份额:" + price_->text();
    showConfirmAlert("基金转换确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSChangeView::submit() {
    TradeRequestText text;
    // tacode_ comes from the source fund's lookup, not the target's; it travels empty if that
    // lookup has not set it.
    text.functions(500, 38, true).session().pair("ofcode", ofcode_->text()).pair("tacode", tacode_.value_or(""));
    text.pair("orderqty", price_->text()).pair("otherofcode", inturnofcode_->text());
    text.raw("FID_JJZH=").raw("FID_YWDM=036").raw("FID_FHFS=1");
    sendOrder("FundRequestInturnSubmit", text);
}
