/*
 * Runs the fund redemption form: it looks up a holding by code, lets the user enter the units and
 * pick how an excess redemption is treated, then confirms and sends the order. The lookup reply
 * fills the labels and also keeps tacode_, which is never shown but goes into the order. The
 * excess choice lives in redeemIndex_, which feeds the button title, the confirmation text and the
 * request alike. The menu reports back through menuSelected, which relies on the tag put on the
 * sheet when it was opened.
 */
#include "trade/fund/FundBSSHView.h"

#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSSHView::FundBSSHView(const gfx::Rect& frame) : FundFormView(frame) {
    // Six captions pair by position with the six views given to layoutRows below, so both lists
    // must change together.
    addCaptions({"基金代码:", "基金名称:", "基金净值:", "可赎份额:", "赎回份额:", "巨额方式:"});
    addCodeField();
    ofname_ = addValueLabel(14, true);
    value_ = addValueLabel(14, false);
    maxbsVol_ = addValueLabel(17, false);
    addAmountField("输入金额");
    redeemButton_ = fundform::makeChoiceButton(*this);
    redeemButton_->addTarget(this, &FundBSSHView::showRedeemTypeList, ui::ControlEvents::TouchUpInside);
    setRedeemTypeWithIndex(0);
    addListAndButtons(2, "赎回");
    const double top = layoutRows(
        {ofcode_.get(), ofname_.get(), value_.get(), maxbsVol_.get(), price_.get(), redeemButton_.get()});
    const double w = frame.width();
    // The two buttons sit evenly around the middle: at a width of 320 they span 68 to 148 and 172
    // to 252.
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSSHView::sendFundInfo() {
    sendInfo(kInfoKey, TradeRequestText().functions(500, 41, true).session().pair("ofcode", ofcode_->text()),
             [this](const ZELTCRS::List& sets) {
                 ZELTCRS* set = trade::setAt(sets, 0);
                 // A reply without a set or a row leaves the fields and tacode_ as they were.
                 if (!set || !set->fetchFirst()) return;
                 tacode_ = set->toStringWithFieldName("tacode");
                 value_->setText(set->toStringWithFieldName("nav"));
                 ofcode_->setText(set->toStringWithFieldName("ofcode"));
                 ofname_->setText(set->toStringWithFieldName("ofname"));
                 maxbsVol_->setText(set->toStringWithFieldName("ofavl"));
             });
}

void FundBSSHView::showRedeemTypeList() {
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4},
                                               redeemTypeArray_, "巨额方式选择");
    list->setM_delegate(this);
    showSheetView(list);
    if (alertSheet()) alertSheet()->setTag(kRedeemTypeSheetTag);
}

void FundBSSHView::menuSelected(int index) {
    // The tag is read before the sheet is dismissed, because it is taken from the sheet itself.
    const int tag = alertSheet() ? alertSheet()->tag() : 0;
    dismissSheetView();
    if (index >= 0 && tag == kRedeemTypeSheetTag) setRedeemTypeWithIndex(index);
}

void FundBSSHView::setRedeemTypeWithIndex(int index) {
    if (index < 0 || index >= int(redeemTypeArray_.size())) return;
    redeemIndex_ = index;
    setButtonTitle(*redeemButton_, redeemTypeArray_[std::size_t(index)], gfx::Color::black(),
                   gfx::Font::boldSystem(15));
}

std::string FundBSSHView::inputProblem() const {
    // Text that does not begin with a number parses as 0 and is refused like an empty field.
    if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0) return "请输入赎回份额";
    return {};
}

void FundBSSHView::showSubmitOK() {
    if (redeemIndex_ < 0 || redeemIndex_ >= int(redeemTypeArray_.size())) redeemIndex_ = 0;
    const std::string message = "操作类别:基金赎回\n基金代码:" + ofcode_->text() + "\n基金名称:" + ofname_->text() +
                                "\n赎回份额:" + price_->text() + "\n巨额方式:" +
                                redeemTypeArray_[std::size_t(redeemIndex_)];
    showConfirmAlert("基金赎回确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSSHView::submit() {
    TradeRequestText text;
    text.functions(500, 36, true).session().pair("tacode", tacode_.value_or("")).pair("ofcode", ofcode_->text());
    // The array position itself is sent, 0 for "巨额取消" and 1 for "巨额顺延", so reordering
    // redeemTypeArray_ would change what is ordered.
    text.pair("orderqty", price_->text()).pair("redeemtype", redeemIndex_);
    sendOrder("FundRequestRedeemSubmit", text);
}
