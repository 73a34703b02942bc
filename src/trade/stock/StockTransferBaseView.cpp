#include "trade/stock/StockTransferBaseView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/stock/StockTransferBSView.h"
#include "trade/stock/StockTransferHomeView.h"
#include "trade/stock/StockTransferRecordUIView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const char* const kTitles[StockTransferBaseView::kPageCount] = {
    "意向买入", "意向卖出", "定价买入", "定价卖出", "成交确认买入", "成交确认卖出", "意向行情查询",
};

std::shared_ptr<ui::Button> arrowButton(const char* image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto picture = gfx::Image::named(image);
    if (picture) picture = picture->stretchable(0, 0);
    button->setImage(picture, ui::ControlState::Normal);
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

} // namespace

StockTransferBaseView::StockTransferBaseView(const gfx::Rect& frame, int bsView)
    : SMTradeBaseView(frame), bsView_(bsView) {
    setBackgroundColor(gfx::Color::black());
    initTitleBar();
}

StockTransferBaseView::~StockTransferBaseView() = default;

std::string StockTransferBaseView::titleOf(int bsView) {
    return bsView >= 0 && bsView < kPageCount ? kTitles[bsView] : "";
}

std::shared_ptr<StockTransferBaseView> StockTransferBaseView::makePage(const gfx::Rect& frame, int bsView) {
    if (bsView == kQuotePage) return ui::View::create<StockTransferRecordUIView>(frame, bsView);
    return ui::View::create<StockTransferBSView>(frame, bsView);
}

// ---- Title bar --------------------------------------------------------------------------

void StockTransferBaseView::initTitleBar() {
    titlebar_ = ui::View::create<ui::ImageView>();
    titlebar_->setImageNamed("title_bg.png");
    titlebar_->setUserInteractionEnabled(true);

    auto label = ui::View::create<ui::Label>();
    label->setTag(kTitleLabelTag);
    label->setText(titleOf(bsView_));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    titlebar_->addSubview(label);

    auto prev = arrowButton("leftarrow.png");
    prev->setTag(kPrevTag);
    prev->addTarget(this, &StockTransferBaseView::prevView, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(prev);
    auto next = arrowButton("rightarrow.png");
    next->setTag(kNextTag);
    next->addTarget(this, &StockTransferBaseView::nextView, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(next);

    auto switchButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    switchButton->setTag(kSwitchTag);
    auto back = gfx::Image::named("btn_left.png");
    if (back) back = back->stretchable(8, 0);
    switchButton->setBackgroundImage(back, ui::ControlState::Normal);
    setButtonTitle(*switchButton, "切换", gfx::Color::whiteColor(), gfx::Font::boldSystem(14));
    switchButton->setFrame({3, 3, 60, 26});
    switchButton->addTarget(this, &StockTransferBaseView::cancel, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(switchButton);
    addSubview(titlebar_);
}

void StockTransferBaseView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    titlebar_->setFrame({0, 0, bounds().width(), kTitleBarHeight});
    bringSubviewToFront(titlebar_.get());
    layoutTitle();
}

// The arrows stand 4 points outside the title text, or outside the label
// when the text fills it.
void StockTransferBaseView::layoutTitle() {
    const double W = bounds().width();
    const auto arrow = gfx::Image::named("leftarrow.png");
    const double a = arrow ? arrow->size().width : 20;
    const double h = arrow ? arrow->size().height : 28;
    auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag));
    if (!label) return;
    const double labelWidth = std::max(0.0, W - a - W / 4);
    label->setFrame({W / 4, 0, labelWidth, kTitleBarHeight});
    const double text = std::min(gfx::measureText(label->text(), label->font()).width, labelWidth);
    const double left = W / 4 + (labelWidth - text) / 2;
    if (auto* prev = titlebar_->viewWithTag(kPrevTag)) prev->setFrame({left - 4 - a, 4, a, h});
    if (auto* next = titlebar_->viewWithTag(kNextTag)) next->setFrame({left + text + 4, 4, a, h});
}

// ---- Page switching ---------------------------------------------------------------------

void StockTransferBaseView::prevView() {
    replaceWith(bsView_ == 0 ? kPageCount - 1 : bsView_ - 1);
}

void StockTransferBaseView::nextView() {
    replaceWith(bsView_ == kPageCount - 1 ? 0 : bsView_ + 1);
}

void StockTransferBaseView::replaceWith(int bsView) {
    ui::View* parent = superview();
    if (!parent) return;
    const auto self = sharedFromThis(); // this page lives to the end of the step
    auto page = makePage(bounds(), bsView);
    page->setFrame(frame());
    parent->insertSubviewAbove(page, this);
    removeFromSuperview();
}

void StockTransferBaseView::cancel() {
    ui::View* parent = superview();
    if (!parent) return;
    const auto self = sharedFromThis();
    parent->addSubview(ui::View::create<StockTransferHomeView>(frame()));
    removeFromSuperview();
}

// ---- Alerts and fields ------------------------------------------------------------------

void StockTransferBaseView::showAlert(const std::string& title, const std::string& message, int type) {
    if (type == kAlertTypeClose || type == kAlertTypeConfirm) showAlertWithButton(title, message, type);
}

void StockTransferBaseView::errorAction(std::int16_t, const std::string& message) {
    showAlert(TradeAlerts::kTipTitle, message, kAlertTypeClose);
}

void StockTransferBaseView::showConfirmAlert(const std::string& title, const std::string& message,
                                             const std::string& button, gfx::Color color, int tag) {
    SMTradeBaseView::showConfirmAlert(title, message, button, color);
    if (auto* alert = m_baseAlert()) alert->setTag(tag);
}

void StockTransferBaseView::setTextField(ui::TextField& field, const std::string& placeholder) {
    SMTradeBaseView::setTextField(field, placeholder);
    field.setFont(gfx::Font::boldSystem(15));
    field.setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field.setReturnKeyType(ui::ReturnKeyType::Done);
}
