#include "trade/products/hvrUnexpiredEntrustBaseView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);
constexpr double kKeyboardShift = -210;

} // namespace

hvrUnexpiredEntrustBaseView::hvrUnexpiredEntrustBaseView(const gfx::Rect& frame, std::vector<Row> rows,
                                                         const std::string& confirmTitle,
                                                         const std::string& placeholder)
    : SMTradeBaseView(frame), rows_(std::move(rows)), confirmTitle_(confirmTitle), placeholder_(placeholder) {
    setBackgroundColor(gfx::Color::black());
}

hvrUnexpiredEntrustBaseView::~hvrUnexpiredEntrustBaseView() {
    if (btnOK_) {
        btnOK_->removeTarget(this);
        btnReset_->removeTarget(this);
        priceTextField_->setDelegate(nullptr);
    }
}

// Called by each form once its own widgets exist.
void hvrUnexpiredEntrustBaseView::build() {
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
    for (const Row& row : rows_) {
        auto caption = hvrForm::caption(row.caption);
        backgroundView_->addSubview(caption);
        labels_.push_back(caption);
        std::shared_ptr<ui::View> widget;
        if (row.field == kQuantityRow) {
            priceTextField_ = ui::View::create<ui::TextField>(gfx::Rect{});
            setTextField(*priceTextField_, placeholder_);
            priceTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
            widget = priceTextField_;
        } else if (auto own = widgetFor(row.field)) {
            widget = own;
        } else {
            auto value = hvrForm::valueLabel();
            valueLabels_[row.field] = value;
            widget = value;
        }
        fields_.push_back(widget);
        backgroundView_->addSubview(widget);
    }
    btnOK_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnOK_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*btnOK_, confirmTitle_, gfx::Color::whiteColor());
    btnOK_->addTarget(this, &hvrUnexpiredEntrustBaseView::actionOK, ui::ControlEvents::TouchUpInside);
    backgroundView_->addSubview(btnOK_);
    btnReset_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnReset_->setBackgroundImage(gfx::Image::named("btn_back.png"), ui::ControlState::Normal);
    setButtonTitle(*btnReset_, "取消", gfx::Color::whiteColor());
    btnReset_->addTarget(this, &hvrUnexpiredEntrustBaseView::reset, ui::ControlEvents::TouchUpInside);
    backgroundView_->addSubview(btnReset_);
    setNeedsLayout();
}

void hvrUnexpiredEntrustBaseView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    if (!backgroundView_) return;
    backgroundView_->setFrame({0, backgroundView_->frame().y(), bounds().width(), bounds().height()});
    hvrForm::layout(bounds().size, labels_, fields_, *btnOK_, *btnReset_);
}

std::string hvrUnexpiredEntrustBaseView::label(const std::string& field) const {
    auto it = valueLabels_.find(field);
    return it == valueLabels_.end() ? std::string() : it->second->text();
}

std::string hvrUnexpiredEntrustBaseView::record(const std::string& field) const {
    auto it = codeDic_.find(field);
    return it == codeDic_.end() ? std::string() : it->second;
}

std::string hvrUnexpiredEntrustBaseView::quantity() const { return priceTextField_->text(); }

void hvrUnexpiredEntrustBaseView::setDataByDic(const std::optional<hvrRecord>& data) {
    if (!data) return;
    codeDic_ = *data;
    for (auto& [name, value] : valueLabels_) value->setText(record(name));
}

void hvrUnexpiredEntrustBaseView::cancel() {
    if (delegate_) delegate_->CancelByhvrUnexpiredEntrustBaseView(*this);
}

void hvrUnexpiredEntrustBaseView::actionOK() {
    if (auto refusal = check()) {
        showAlertMsg(TradeAlerts::kTipTitle, *refusal, std::string());
        return;
    }
    showConfirmAlert("委托确认提示", confirmation(), "确认", kConfirmRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void hvrUnexpiredEntrustBaseView::submit() {
    endEditing();
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kSubmitKey, TradeNetwork::kSubmitTries, submitText(),
                    [this](const ZELTCRS::List&) {
                        showAlertMsg(TradeAlerts::kTipTitle, "委托已提交.", std::string());
                        if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
                    },
                    options);
}

void hvrUnexpiredEntrustBaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    if (alert.tag() == kResultTag) reset();
}

bool hvrUnexpiredEntrustBaseView::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange,
                                                                const std::string& text) {
    if (text.empty() || text.back() == '\n') return true;
    return &f == priceTextField_.get() && hvrForm::acceptsQuantityEdit(text);
}

void hvrUnexpiredEntrustBaseView::moveBackground(double y) {
    ui::Animation::animateWithDuration(0.2, [this, y] {
        gfx::Rect f = backgroundView_->frame();
        backgroundView_->setFrame({f.x(), y, f.width(), f.height()});
    });
}

void hvrUnexpiredEntrustBaseView::textFieldDidBeginEditing(ui::TextField& f) {
    if (&f == priceTextField_.get()) moveBackground(kKeyboardShift);
}

void hvrUnexpiredEntrustBaseView::endEditing() {
    priceTextField_->resignFirstResponder();
    if (backgroundView_->frame().y() != 0) moveBackground(0);
}

bool hvrUnexpiredEntrustBaseView::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}

void hvrUnexpiredEntrustBaseView::reset() {
    priceTextField_->setText("");
    endEditing();
    cancel();
}
