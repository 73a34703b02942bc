#include "trade/fund/FundBSChangeView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundBSChangeView::FundBSChangeView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    labels_ = fundform::makeCaptions(*this, {"基金代码:", "基金名称:", "转入代码:", "转入名称:", "转换份额:", "最大可转:"});
    ofcode_ = fundform::makeField(*this, "输入代码");
    ofcode_->addTarget(this, &FundBSChangeView::clearData, ui::ControlEvents::EditingDidBegin);
    ofcode_->addTarget(this, &FundBSChangeView::sourceChanged, ui::ControlEvents::EditingChanged);
    ofname_ = fundform::makeValueLabel(*this, 14, true);
    inturnofcode_ = fundform::makeField(*this, "输入代码");
    inturnofcode_->addTarget(this, &FundBSChangeView::targetChanged, ui::ControlEvents::EditingChanged);
    inturnofname_ = fundform::makeValueLabel(*this, 14, true);
    price_ = fundform::makeField(*this, "输入金额");
    maxbsVol_ = fundform::makeValueLabel(*this, 14, true);
    marketTableView_ = ui::View::create<UIOfMarketTableView>(gfx::Rect{}, 5);
    marketTableView_->setDelegate(this);
    addSubview(marketTableView_);
    btnOK_ = fundform::makeButton(*this, "btn_bs.png", "转换");
    btnOK_->addTarget(this, &FundBSChangeView::actionOK, ui::ControlEvents::TouchUpInside);
    btnReset_ = fundform::makeButton(*this, "btn_back.png", "重置");
    btnReset_->addTarget(this, &FundBSChangeView::reset, ui::ControlEvents::TouchUpInside);

    const double w = frame.width();
    const double top = fundform::layout(labels_, {ofcode_.get(), ofname_.get(), inturnofcode_.get(),
                                                  inturnofname_.get(), price_.get(), maxbsVol_.get()},
                                        w);
    marketTableView_->resetFrame({0, top, w, std::max(0.0, frame.height() - top)});
    btnOK_->setFrame({w / 2 - 92, top + 2, 80, 22});
    btnReset_->setFrame({w / 2 + 12, top + 2, 80, 22});
}

void FundBSChangeView::updateTableView() {
    marketTableView_->updateData();
}

void FundBSChangeView::updateData(const FundRecord& record) {
    price_->setText("");
    ofname_->setText(fundField(record, "ofname"));
    ofcode_->setText(fundField(record, "ofcode"));
    tacode_ = fundField(record, "tacode");
    sendSourceInfo();
}

void FundBSChangeView::sourceChanged() {
    const std::string code = fundform::raiseLastLetter(ofcode_->text());
    if (code != ofcode_->text()) ofcode_->setText(code);
    if (code.size() != 6) return;
    tacode_ = std::string();
    sendSourceInfo();
    closeKeyboards();
}

void FundBSChangeView::targetChanged() {
    const std::string code = fundform::raiseLastLetter(inturnofcode_->text());
    if (code != inturnofcode_->text()) inturnofcode_->setText(code);
    if (code.size() != 6) return;
    sendTargetInfo();
    closeKeyboards();
}

void FundBSChangeView::sendSourceInfo() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestFundInfo", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 41, true).session().pair("ofcode", ofcode_->text()),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst()) return;
                        tacode_ = set->toStringWithFieldName("tacode");
                        ofcode_->setText(set->toStringWithFieldName("ofcode"));
                        ofname_->setText(set->toStringWithFieldName("ofname"));
                        maxbsVol_->setText(set->toStringWithFieldName("ofavl"));
                    },
                    options);
}

void FundBSChangeView::sendTargetInfo() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestInturnFundInfo", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(100, 24, true).session().pair("trdid", "240036").pair("tacode", "")
                        .pair("moneytype", "0").pair("ofcode", inturnofcode_->text()),
                    [this](const ZELTCRS::List& sets) {
                        errmsg_.reset();
                        if (ZELTCRS* fund = trade::setAt(sets, 1); fund && fund->fetchFirst()) {
                            inturnofcode_->setText(fund->toStringWithFieldName("ofcode"));
                            inturnofname_->setText(fund->toStringWithFieldName("ofname"));
                        }
                        if (ZELTCRS* risk = trade::setAt(sets, 3); risk && risk->fetchFirst())
                            errmsg_ = risk->toStringWithFieldName("errmsg");
                    },
                    options);
}

void FundBSChangeView::clearData() {
    for (ui::Label* l : {ofname_.get(), inturnofname_.get(), maxbsVol_.get()}) l->setText("");
    for (ui::TextField* f : {ofcode_.get(), inturnofcode_.get(), price_.get()}) f->setText("");
}

void FundBSChangeView::reset() {
    clearData();
    closeKeyboards();
}

void FundBSChangeView::closeKeyboards() {
    for (ui::TextField* f : {ofcode_.get(), inturnofcode_.get(), price_.get()}) f->resignFirstResponder();
}

void FundBSChangeView::actionOK() {
    std::string problem;
    if (ofcode_->text().empty())
        problem = "请输入基金代码";
    else if (ofcode_->text().size() != 6 || ofname_->text().empty())
        problem = "基金代码有误";
    else if (inturnofcode_->text().empty())
        problem = "请输入转入基金代码";
    else if (inturnofcode_->text().size() != 6 || inturnofname_->text().empty())
        problem = "转入基金代码有误";
    else if (price_->text().empty() || std::strtod(price_->text().c_str(), nullptr) == 0)
        problem = "请输入转换基金份额";
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    if (errmsg_ && !errmsg_->empty()) {
        // The prompt's wording is the subscription form's.
        showConfirmAlert("风险提示", *errmsg_ + "\n是否确认认购", "确定", fundform::kConfirmRed);
        if (m_baseAlert()) m_baseAlert()->setTag(kRiskTag);
        return;
    }
    showSubmitOK();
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
    text.functions(500, 38, true).session().pair("ofcode", ofcode_->text()).pair("tacode", tacode_.value_or(""));
    text.pair("orderqty", price_->text()).pair("otherofcode", inturnofcode_->text());
    text.raw("FID_JJZH=").raw("FID_YWDM=036").raw("FID_FHFS=1");
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send("FundRequestInturnSubmit", TradeNetwork::kSubmitTries, text,
                    [this](const ZELTCRS::List& sets) { fundform::reportOrder(*this, sets, kResultTag); }, options);
}

void FundBSChangeView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kRiskTag && buttonIndex == 0) {
        showSubmitOK();
    } else if (alert.tag() == kConfirmTag && buttonIndex == 0) {
        submit();
    } else if (alert.tag() == kResultTag) {
        reset();
        updateTableView();
    }
}

bool FundBSChangeView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                     const std::string& text) {
    return fundform::acceptsEdit(field, text, &field == ofcode_.get() || &field == inturnofcode_.get(),
                                 &field == price_.get());
}

bool FundBSChangeView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
