#include "trade/fund/FundBSSHView.h"

#include "gfx/Image.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSSHView::FundBSSHView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    labels_ = fundform::makeCaptions(*this, {"基金代码:", "基金名称:", "基金净值:", "可赎份额:", "赎回份额:", "巨额方式:"});
    auto field = [this](const std::string& placeholder) {
        auto f = ui::View::create<ui::TextField>();
        setTextField(*f, placeholder);
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        addSubview(f);
        return f;
    };
    auto label = [this](int size) {
        auto l = ui::View::create<ui::Label>();
        setFontSize(size, *l);
        addSubview(l);
        return l;
    };
    ofcode_ = field("输入代码");
    ofcode_->addTarget(this, &FundBSSHView::clearData, ui::ControlEvents::EditingDidBegin);
    ofcode_->addTarget(this, &FundBSSHView::codeEditChanged, ui::ControlEvents::EditingChanged);
    ofname_ = label(14);
    ofname_->setAdjustsFontSizeToFitWidth(true);
    value_ = label(14);
    maxbsVol_ = label(17);
    price_ = field("输入金额");
    redeemButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    redeemButton_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    redeemButton_->addTarget(this, &FundBSSHView::showRedeemTypeList, ui::ControlEvents::TouchUpInside);
    addSubview(redeemButton_);
    setRedeemTypeWithIndex(0);

    marketTableView_ = ui::View::create<UIOfMarketTableView>(gfx::Rect{}, 2);
    marketTableView_->setDelegate(this);
    addSubview(marketTableView_);
    auto button = [this](const char* image, const std::string& title) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*b, title, gfx::Color::whiteColor());
        addSubview(b);
        return b;
    };
    btnOK_ = button("btn_bs.png", "赎回");
    btnOK_->addTarget(this, &FundBSSHView::actionOK, ui::ControlEvents::TouchUpInside);
    btnReset_ = button("btn_back.png", "重置");
    btnReset_->addTarget(this, &FundBSSHView::reset, ui::ControlEvents::TouchUpInside);

    const double w = frame.width();
    const double top = fundform::layout(
        labels_, {ofcode_.get(), ofname_.get(), value_.get(), maxbsVol_.get(), price_.get(), redeemButton_.get()}, w);
    marketTableView_->resetFrame({0, top, w, std::max(0.0, frame.height() - top)});
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSSHView::updateTableView() {
    marketTableView_->updateData();
}

void FundBSSHView::updateData(const FundRecord& record) {
    price_->setText("");
    ofname_->setText(fundField(record, "ofname"));
    ofcode_->setText(fundField(record, "ofcode"));
    value_->setText(fundField(record, "nav"));
    tacode_ = fundField(record, "tacode");
    sendFundInfo();
}

void FundBSSHView::codeEditChanged() {
    const std::string code = fundform::raiseLastLetter(ofcode_->text());
    if (code != ofcode_->text()) ofcode_->setText(code);
    if (code.size() != 6) return;
    tacode_ = std::string();
    sendFundInfo();
    closeKeyboards();
}

void FundBSSHView::sendFundInfo() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kInfoKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 41, true).session().pair("ofcode", ofcode_->text()),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) return;
                        tacode_ = set->toStringWithFieldName("tacode");
                        value_->setText(set->toStringWithFieldName("nav"));
                        ofcode_->setText(set->toStringWithFieldName("ofcode"));
                        ofname_->setText(set->toStringWithFieldName("ofname"));
                        maxbsVol_->setText(set->toStringWithFieldName("ofavl"));
                    },
                    options);
}

void FundBSSHView::clearData() {
    for (ui::Label* l : {ofname_.get(), value_.get(), maxbsVol_.get()}) l->setText("");
    ofcode_->setText("");
    price_->setText("");
}

void FundBSSHView::reset() {
    clearData();
    closeKeyboards();
}

void FundBSSHView::closeKeyboards() {
    ofcode_->resignFirstResponder();
    price_->resignFirstResponder();
}

void FundBSSHView::showRedeemTypeList() {
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, bounds().width(), bounds().height() * 3 / 4},
                                               redeemTypeArray_, "巨额方式选择");
    list->setM_delegate(this);
    showSheetView(list);
    if (alertSheet()) alertSheet()->setTag(kRedeemTypeSheetTag);
}

void FundBSSHView::menuSelected(int index) {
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

void FundBSSHView::actionOK() {
    const std::string code = ofcode_->text();
    std::string problem;
    if (code.empty())
        problem = "请输入基金代码";
    else if (code.size() != 6 || ofname_->text().empty())
        problem = "基金代码有误";
    else if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0)
        problem = "请输入赎回份额";
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    showSubmitOK();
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
    text.pair("orderqty", price_->text()).pair("redeemtype", redeemIndex_);
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestRedeemSubmit", TradeNetwork::kSubmitTries, text,
                    [this](const ZELTCRS::List& sets) { fundform::reportOrder(*this, sets, kResultTag); }, options);
}

void FundBSSHView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) {
        submit();
    } else if (alert.tag() == kResultTag) {
        reset();
        updateTableView();
    }
}

bool FundBSSHView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) {
    return fundform::acceptsEdit(field, text, &field == ofcode_.get(), &field == price_.get());
}

bool FundBSSHView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
