/*
 * Sets how a fund pays its dividends. sendFundInfo() shows the fund's name and net value, the
 * sheet opened by showBonusTypeList() reports to menuSelected(), and the choice ends up in
 * bonusIndex_. That index drives the button's title, the confirmation text and the order alike, so
 * changes to it go through setBonusTypeWithIndex() to keep the title in step.
 */
#include "trade/fund/FundBSMethodView.h"

#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSMethodView::FundBSMethodView(const gfx::Rect& frame) : FundFormView(frame) {
    addCaptions({"基金代码:", "基金名称:", "基金净值:", "分红方式:"});
    addCodeField();
    ofname_ = addValueLabel(14, true);
    value_ = addValueLabel(14, false);
    bonusButton_ = fundform::makeChoiceButton(*this);
    bonusButton_->addTarget(this, &FundBSMethodView::showBonusTypeList, ui::ControlEvents::TouchUpInside);
    // Needs bonusButton_ to exist already, as it writes the button's title.
    setBonusTypeWithIndex(0);
    addListAndButtons(4, "更改设置");
    const double top = layoutRows({ofcode_.get(), ofname_.get(), value_.get(), bonusButton_.get()});
    const double w = frame.width();
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSMethodView::sendFundInfo() {
    sendInfo("FundRequestFundInfo",
             TradeRequestText().functions(500, 102, true).session().pair("ofcodes", ofcode_->text()).pair("count", "1"),
             [this](const ZELTCRS::List& sets) {
                 // The fund is the second set's first row.
                 ZELTCRS* set = trade::setAt(sets, 1);
                 // The reply does not touch bonusIndex_: the button shows the choice made in the
                 // form, not a setting reported for the fund.
                 if (!set || !set->fetchFirst()) return;
                 tacode_ = set->toStringWithFieldName("tacode");
                 value_->setText(set->toStringWithFieldName("nav"));
                 ofcode_->setText(set->toStringWithFieldName("ofcode"));
                 ofname_->setText(set->toStringWithFieldName("ofname"));
             });
}

void FundBSMethodView::showBonusTypeList() {
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4},
                                               bonusTypeArray_, "分红方式选择");
    list->setM_delegate(this);
    showSheetView(list);
    // menuSelected() accepts a row only under this tag, so without it a choice would be dropped.
    if (alertSheet()) alertSheet()->setTag(kBonusTypeSheetTag);
}

void FundBSMethodView::menuSelected(int index) {
    // Take the tag before dismissing the sheet it belongs to. A negative index closes the sheet
    // and keeps the earlier choice.
    const int tag = alertSheet() ? alertSheet()->tag() : 0;
    dismissSheetView();
    if (index >= 0 && tag == kBonusTypeSheetTag) setBonusTypeWithIndex(index);
}

void FundBSMethodView::setBonusTypeWithIndex(int index) {
    if (index < 0 || index >= int(bonusTypeArray_.size())) return;
    bonusIndex_ = index;
    setButtonTitle(*bonusButton_, bonusTypeArray_[std::size_t(index)], gfx::Color::black(),
                   gfx::Font::boldSystem(15));
}

void FundBSMethodView::showSubmitOK() {
    // Guards the array access below; an index out of range falls back to the first method.
    if (bonusIndex_ < 0 || bonusIndex_ >= int(bonusTypeArray_.size())) bonusIndex_ = 0;
    const std::string message = "操作类别:基金分红设置\n基金代码:" + ofcode_->text() + "\n基金名称:" +
                                ofname_->text() + "\n分红方式:" + bonusTypeArray_[std::size_t(bonusIndex_)];
    showConfirmAlert("基金分红确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSMethodView::submit() {
    // The list position itself is sent as dividmethod: choosing "现金分红" sends 1. Reordering
    // bonusTypeArray_ or inserting an entry would therefore change what is ordered, not just what
    // is shown.
    sendOrder("FundRequestBonusSettingSubmit", TradeRequestText().functions(500, 39, true).session()
                                                   .pair("ofcode", ofcode_->text()).pair("dividmethod", bonusIndex_));
}
