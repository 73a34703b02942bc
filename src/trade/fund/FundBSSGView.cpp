#include "trade/fund/FundBSSGView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSSGView::FundBSSGView(const gfx::Rect& frame, bool subscription)
    : SMTradeBaseView(frame), subscription_(subscription) {
    setBackgroundColor(gfx::Color::black());
    labels_ = fundform::makeCaptions(*this, {"基金代码:", "基金名称:", "基金净值:", "可用资金:", word() + "金额:"});
    auto field = [this](const std::string& placeholder) {
        auto f = ui::View::create<ui::TextField>();
        setTextField(*f, placeholder);
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        addSubview(f);
        return f;
    };
    auto label = [this](bool shrink) {
        auto l = ui::View::create<ui::Label>();
        setFontSize(14, *l);
        l->setAdjustsFontSizeToFitWidth(shrink);
        addSubview(l);
        return l;
    };
    ofcode_ = field("输入代码");
    ofcode_->addTarget(this, &FundBSSGView::codeEditStarted, ui::ControlEvents::EditingDidBegin);
    ofcode_->addTarget(this, &FundBSSGView::codeEditChanged, ui::ControlEvents::EditingChanged);
    ofname_ = label(true);
    value_ = label(false);
    usableFunds_ = label(true);
    price_ = field("输入金额");

    marketTableView_ = ui::View::create<UIOfMarketTableView>(gfx::Rect{}, subscription_ ? 0 : 1);
    marketTableView_->setDelegate(this);
    addSubview(marketTableView_);
    auto button = [this](const char* image, const std::string& title) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*b, title, gfx::Color::whiteColor());
        addSubview(b);
        return b;
    };
    btnOK_ = button("btn_bs.png", word());
    btnOK_->addTarget(this, &FundBSSGView::actionOK, ui::ControlEvents::TouchUpInside);
    btnReset_ = button("btn_back.png", "重置");
    btnReset_->addTarget(this, &FundBSSGView::reset, ui::ControlEvents::TouchUpInside);

    const double w = frame.width();
    const double top = fundform::layout(labels_, {ofcode_.get(), ofname_.get(), value_.get(), usableFunds_.get(),
                                                  price_.get()},
                                        w);
    marketTableView_->resetFrame({0, top, w, std::max(0.0, frame.height() - top)});
    btnOK_->setFrame({w * 3 / 4 - 108, top + 2, 70, 22});
    btnReset_->setFrame({w * 3 / 4 - 22, top + 2, 70, 22});
}

void FundBSSGView::updateTableView() {
    marketTableView_->updateData();
}

void FundBSSGView::updateData(const FundRecord& record) {
    price_->setText("");
    ofname_->setText(fundField(record, "ofname"));
    ofcode_->setText(fundField(record, "ofcode"));
    value_->setText(fundField(record, "nav"));
    tacode_ = fundField(record, "tacode");
    sendFundInfo();
}

void FundBSSGView::codeEditStarted() {
    clearData();
}

void FundBSSGView::codeEditChanged() {
    const std::string code = fundform::raiseLastLetter(ofcode_->text());
    if (code != ofcode_->text()) ofcode_->setText(code);
    if (code.size() != 6) return;
    tacode_ = std::string();
    sendFundInfo();
    closeKeyboards();
}

void FundBSSGView::sendFundInfo() {
    TradeRequestText text;
    text.functions(100, 24, true).session().pair("trdid", subscription_ ? "240020" : "240022");
    text.pair("tacode", tacode_.value_or("")).pair("moneytype", "0").pair("ofcode", ofcode_->text());
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kInfoKey, TradeNetwork::kQueryTries, text,
                    [this](const ZELTCRS::List& sets) { showFundInfo(sets); }, options);
}

void FundBSSGView::showFundInfo(const ZELTCRS::List& sets) {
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

void FundBSSGView::clearData() {
    for (ui::Label* l : {ofname_.get(), value_.get(), usableFunds_.get()}) l->setText("");
    ofcode_->setText("");
    price_->setText("");
}

void FundBSSGView::reset() {
    clearData();
    closeKeyboards();
}

void FundBSSGView::closeKeyboards() {
    ofcode_->resignFirstResponder();
    price_->resignFirstResponder();
}

void FundBSSGView::actionOK() {
    const std::string code = ofcode_->text();
    std::string problem;
    if (code.empty())
        problem = "请输入基金代码";
    else if (code.size() != 6 || ofname_->text().empty())
        problem = "基金代码有误";
    else if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0)
        problem = "请输入" + word() + "金额";
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    if (errmsg_ && !errmsg_->empty()) {
        showConfirmAlert("风险提示", *errmsg_ + "\n是否确认" + word(), "确定", fundform::kConfirmRed);
        if (m_baseAlert()) m_baseAlert()->setTag(kRiskTag);
        return;
    }
    showSubmitOK();
}

void FundBSSGView::showSubmitOK() {
    const std::string message = "操作类别:基金" + word() + "\n基金代码:" + ofcode_->text() + "\n基金名称:" +
                                ofname_->text() + "\n" + word() + "金额:" + price_->text() + "\n";
    showConfirmAlert("基金" + word() + "确认", message, "确定", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundBSSGView::submit() {
    TradeRequestText text;
    text.functions(500, subscription_ ? 34 : 35, true).session().pair("trdid", subscription_ ? "240020" : "240022");
    text.pair("tacode", tacode_.value_or("")).pair("ofcode", ofcode_->text()).pair("orderamt", price_->text());
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(subscription_ ? "FundRequestAcquiredSubmit" : "FundRequestApplySubmit", TradeNetwork::kSubmitTries,
                    text,
                    [this](const ZELTCRS::List& sets) { fundform::reportOrder(*this, sets, kResultTag); }, options);
}

void FundBSSGView::alertView(ui::AlertView& alert, int buttonIndex) {
    switch (alert.tag()) {
    case kRiskTag:
        if (buttonIndex == 0) showSubmitOK();
        break;
    case kConfirmTag:
        if (buttonIndex == 0) submit();
        break;
    case kResultTag:
        reset();
        updateTableView();
        break;
    default:
        break;
    }
}

bool FundBSSGView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) {
    return fundform::acceptsEdit(field, text, &field == ofcode_.get(), &field == price_.get());
}

bool FundBSSGView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
