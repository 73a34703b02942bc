/*
 * Runs a fund form from choosing a fund to closing the order's result. A fund arrives by a tap in
 * the list or by a typed code, and both ways end in sendFundInfo. The order button leads through
 * the checks, an optional risk prompt and showSubmitOK; alertView carries the flow on by reading
 * the tag of the alert that was closed. The add helpers fill the shared control lists that
 * clearing, keyboard closing and the edit rules walk later.
 */
#include "trade/fund/FundFormView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/FundFormGrid.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

FundFormView::FundFormView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
}

FundFormView::~FundFormView() {
    // The list is held by a shared pointer and may outlive the form, so its link back to the form
    // is cut here.
    if (marketTableView_) marketTableView_->setDelegate(nullptr);
}

void FundFormView::addCaptions(const std::vector<std::string>& texts) {
    labels_ = fundform::makeCaptions(*this, texts);
}

std::shared_ptr<ui::TextField> FundFormView::addCodeField() {
    ofcode_ = fundform::makeField(*this, "输入代码");
    ofcode_->addTarget(this, &FundFormView::clearData, ui::ControlEvents::EditingDidBegin);
    ofcode_->addTarget(this, &FundFormView::codeEditChanged, ui::ControlEvents::EditingChanged);
    // fields_ shares ownership for clearing and closing the keyboard; codeFields_ keeps bare
    // pointers just to recognise the field by address.
    fields_.push_back(ofcode_);
    codeFields_.push_back(ofcode_.get());
    return ofcode_;
}

std::shared_ptr<ui::TextField> FundFormView::addOtherCodeField(std::function<void()> complete) {
    auto field = fundform::makeField(*this, "输入代码");
    // The handler captures a bare pointer because a shared one, stored inside the field's own
    // handler, would keep the field alive for good.
    ui::TextField* raw = field.get();
    field->addTarget(
        this,
        [this, raw, complete = std::move(complete)](ui::Control*) {
            const std::string code = fundform::raiseLastLetter(raw->text());
            if (code != raw->text()) raw->setText(code);
            // Nothing is asked until the code is exactly six characters long, so shorter codes
            // pass silently while the customer types.
            if (code.size() != 6) return;
            complete();
            closeKeyboards();
        },
        ui::ControlEvents::EditingChanged);
    fields_.push_back(field);
    codeFields_.push_back(raw);
    return field;
}

std::shared_ptr<ui::TextField> FundFormView::addAmountField(const std::string& placeholder) {
    price_ = fundform::makeField(*this, placeholder);
    fields_.push_back(price_);
    return price_;
}

std::shared_ptr<ui::Label> FundFormView::addValueLabel(int size, bool shrink) {
    auto label = fundform::makeValueLabel(*this, size, shrink);
    // Registering the label here is what makes clearData empty it.
    values_.push_back(label);
    return label;
}

void FundFormView::addListAndButtons(int listType, const std::string& okTitle) {
    marketTableView_ = ui::View::create<UIOfMarketTableView>(gfx::Rect{}, listType);
    marketTableView_->setDelegate(this);
    addSubview(marketTableView_);
    btnOK_ = fundform::makeButton(*this, "btn_bs.png", okTitle);
    btnOK_->addTarget(this, &FundFormView::actionOK, ui::ControlEvents::TouchUpInside);
    btnReset_ = fundform::makeButton(*this, "btn_back.png", "重置");
    btnReset_->addTarget(this, &FundFormView::reset, ui::ControlEvents::TouchUpInside);
}

double FundFormView::layoutRows(const std::vector<ui::View*>& values) {
    const double w = frame().width();
    // Needs addCaptions and addListAndButtons to have run: the rows come from labels_, and the
    // list is used without a null check. The list takes the height left under the rows, at least
    // 0.
    const double top = fundform::layout(labels_, values, w);
    marketTableView_->resetFrame({0, top, w, std::max(0.0, frame().height() - top)});
    return top;
}

void FundFormView::updateTableView() {
    if (marketTableView_) marketTableView_->updateData();
}

void FundFormView::updateData(const FundRecord& record) {
    // The amount field and the net value label are optional in a form, hence their null checks;
    // the name and code controls must exist by now.
    if (price_) price_->setText("");
    ofname_->setText(fundField(record, "ofname"));
    ofcode_->setText(fundField(record, "ofcode"));
    if (value_) value_->setText(fundField(record, "nav"));
    // The code and company are stored before the request goes out, so sendFundInfo can read those
    // of the picked fund.
    tacode_ = fundField(record, "tacode");
    sendFundInfo();
}

void FundFormView::codeEditChanged() {
    const std::string code = fundform::raiseLastLetter(ofcode_->text());
    if (code != ofcode_->text()) ofcode_->setText(code);
    if (code.size() != 6) return;
    // A typed code brings no company with it, so the one left by an earlier pick is dropped. The
    // value becomes an empty string, not an absent one.
    tacode_ = std::string();
    sendFundInfo();
    closeKeyboards();
}

void FundFormView::clearData() {
    // Only the controls registered by the add helpers are emptied; tacode_ and errmsg_ keep their
    // values.
    for (const auto& label : values_) label->setText("");
    for (const auto& field : fields_) field->setText("");
}

void FundFormView::reset() {
    clearData();
    closeKeyboards();
}

void FundFormView::closeKeyboards() {
    for (const auto& field : fields_) field->resignFirstResponder();
}

void FundFormView::actionOK() {
    if (!ofcode_) return;
    std::string problem;
    // The checks go from general to particular and the first problem wins. A six-character code
    // with an empty fund name is still refused, and inputProblem is asked only once code and name
    // have passed.
    if (ofcode_->text().empty())
        problem = "请输入基金代码";
    else if (ofcode_->text().size() != 6 || ofname_->text().empty())
        problem = "基金代码有误";
    else
        problem = inputProblem();
    if (!problem.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, problem, std::string());
        return;
    }
    // A risk message puts one more prompt before the confirmation. The flow stops here and goes on
    // to showSubmitOK from alertView, once the customer agrees.
    if (errmsg_ && !errmsg_->empty()) {
        showConfirmAlert("风险提示", *errmsg_ + "\n是否确认" + riskWord(), "确定", fundform::kConfirmRed);
        // The tag goes on after the alert is made, since alertView tells the prompts apart by it.
        if (m_baseAlert()) m_baseAlert()->setTag(kRiskTag);
        return;
    }
    showSubmitOK();
}

void FundFormView::sendInfo(const std::string& key, const TradeRequestText& text,
                            std::function<void(const ZELTCRS::List&)> reply) {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(key, TradeNetwork::kQueryTries, text, std::move(reply), options);
}

void FundFormView::sendOrder(const std::string& key, const TradeRequestText& text) {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    // The same key goes to the submit and to reportOrder. A known result is tagged kResultTag,
    // which lets alertView reset the form when it is closed.
    requests().submit(
        key, confirmedNote(orderCheckIn(), fundform::orderAnswer), text,
        [this, key](const ZELTCRS::List& sets) { fundform::reportOrder(*this, key, sets, kResultTag); },
        options);
}

void FundFormView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Button 0 means agreement in the risk and confirmation prompts; another button ends the flow
    // with the input kept. The result alert has nothing to decide, so any button clears the form
    // and lists again.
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

bool FundFormView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) {
    // Fields are told apart by address. One that is neither a code field nor price_ takes no
    // typing, as acceptsEdit refuses it.
    const bool isCode = std::find(codeFields_.begin(), codeFields_.end(), &field) != codeFields_.end();
    return fundform::acceptsEdit(field, text, isCode, &field == price_.get());
}

bool FundFormView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
