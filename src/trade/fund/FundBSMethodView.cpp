#include "trade/fund/FundBSMethodView.h"

#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSMethodView::FundBSMethodView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    labels_ = fundform::makeCaptions(*this, {"基金代码:", "基金名称:", "基金净值:", "分红方式:"});
    ofcode_ = fundform::makeField(*this, "输入代码");
    ofcode_->addTarget(this, &FundBSMethodView::clearData, ui::ControlEvents::EditingDidBegin);
    ofcode_->addTarget(this, &FundBSMethodView::codeChanged, ui::ControlEvents::EditingChanged);
    ofname_ = fundform::makeValueLabel(*this, 14, true);
    value_ = fundform::makeValueLabel(*this, 14, false);
    bonusButton_ = fundform::makeChoiceButton(*this);
    bonusButton_->addTarget(this, &FundBSMethodView::showBonusTypeList, ui::ControlEvents::TouchUpInside);
    setBonusTypeWithIndex(0);
    marketTableView_ = ui::View::create<UIOfMarketTableView>(gfx::Rect{}, 4);
    marketTableView_->setDelegate(this);
    addSubview(marketTableView_);
    btnOK_ = fundform::makeButton(*this, "btn_bs.png", "更改设置");
    btnOK_->addTarget(this, &FundBSMethodView::actionOK, ui::ControlEvents::TouchUpInside);
    btnReset_ = fundform::makeButton(*this, "btn_back.png", "重置");
    btnReset_->addTarget(this, &FundBSMethodView::reset, ui::ControlEvents::TouchUpInside);

    const double w = frame.width();
    const double top =
        fundform::layout(labels_, {ofcode_.get(), ofname_.get(), value_.get(), bonusButton_.get()}, w);
    marketTableView_->resetFrame({0, top, w, std::max(0.0, frame.height() - top)});
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSMethodView::updateTableView() {
    marketTableView_->updateData();
}

void FundBSMethodView::updateData(const FundRecord& record) {
    ofname_->setText(fundField(record, "ofname"));
    ofcode_->setText(fundField(record, "ofcode"));
    value_->setText(fundField(record, "nav"));
    tacode_ = fundField(record, "tacode");
    sendFundInfo();
}

void FundBSMethodView::codeChanged() {
    const std::string code = fundform::raiseLastLetter(ofcode_->text());
    if (code != ofcode_->text()) ofcode_->setText(code);
    if (code.size() != 6) return;
    tacode_ = std::string();
    sendFundInfo();
    ofcode_->resignFirstResponder();
}

void FundBSMethodView::sendFundInfo() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestFundInfo", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 102, true).session().pair("ofcodes", ofcode_->text())
                        .pair("count", "1"),
                    [this](const ZELTCRS::List& sets) {
                        // The fund is the second set's first row.
                        ZELTCRS* set = trade::setAt(sets, 1);
                        if (!set || !set->fetchFirst()) return;
                        tacode_ = set->toStringWithFieldName("tacode");
                        value_->setText(set->toStringWithFieldName("nav"));
                        ofcode_->setText(set->toStringWithFieldName("ofcode"));
                        ofname_->setText(set->toStringWithFieldName("ofname"));
                    },
                    options);
}

void FundBSMethodView::clearData() {
    ofcode_->setText("");
    ofname_->setText("");
    value_->setText("");
}

void FundBSMethodView::reset() {
    clearData();
    ofcode_->resignFirstResponder();
}

void FundBSMethodView::showBonusTypeList() {
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4},
                                               bonusTypeArray_, "分红方式选择");
    list->setM_delegate(this);
    showSheetView(list);
    if (alertSheet()) alertSheet()->setTag(kBonusTypeSheetTag);
}

void FundBSMethodView::menuSelected(int index) {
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

void FundBSMethodView::actionOK() {
    std::string problem;
    if (ofcode_->text().empty())
        problem = "请输入基金代码";
    else if (ofcode_->text().size() != 6 || ofname_->text().empty())
        problem = "基金代码有误";
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    showSubmitOK();
}

void FundBSMethodView::showSubmitOK() {
    if (bonusIndex_ < 0 || bonusIndex_ >= int(bonusTypeArray_.size())) bonusIndex_ = 0;
    const std::string message = "操作类别:基金分红设置\n基金代码:" + ofcode_->text() + "\n基金名称:" +
                                ofname_->text() + "\n分红方式:" + bonusTypeArray_[std::size_t(bonusIndex_)];
    showConfirmAlert("基金分红确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSMethodView::submit() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestBonusSettingSubmit", TradeNetwork::kSubmitTries,
                    TradeRequestText().functions(500, 39, true).session().pair("ofcode", ofcode_->text())
                        .pair("dividmethod", bonusIndex_),
                    [this](const ZELTCRS::List& sets) { fundform::reportOrder(*this, sets, kResultTag); }, options);
}

void FundBSMethodView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) {
        submit();
    } else if (alert.tag() == kResultTag) {
        reset();
        updateTableView();
    }
}

bool FundBSMethodView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                     const std::string& text) {
    return fundform::acceptsEdit(field, text, &field == ofcode_.get(), false);
}

bool FundBSMethodView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
