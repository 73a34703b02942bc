/*
 * Draws the title bar that the market's pages share and swaps one page for another. The
 * constructor stores the page number and builds the bar once; layoutSubviews then places it and
 * its arrows for the current width. The arrows pass a neighbouring number to replaceWith, which
 * gets a new page from makePage, puts it into the same parent and removes the old one, so no state
 * is carried from page to page. The alert and field helpers lay this market's settings over those
 * of SMTradeBaseView.
 */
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

// Indexed by page number, so the order here must match the numbering that makePage and the
// subclasses use. A missing entry would leave a null pointer, which titleOf cannot turn into a
// string.
const char* const kTitles[StockTransferBaseView::kPageCount] = {
    "意向买入", "意向卖出", "定价买入", "定价卖出", "成交确认买入", "成交确认卖出", "意向行情查询",
};

std::shared_ptr<ui::Button> arrowButton(const char* image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(gfx::Image::named(image), ui::ControlState::Normal);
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

// Just the quote page is singled out; whatever else comes in gets the order form, even a number
// outside the range, for which titleOf gives an empty title.
std::shared_ptr<StockTransferBaseView> StockTransferBaseView::makePage(const gfx::Rect& frame, int bsView) {
    if (bsView == kQuotePage) return ui::View::create<StockTransferRecordUIView>(frame, bsView);
    return ui::View::create<StockTransferBSView>(frame, bsView);
}

// ---- Title bar --------------------------------------------------------------------------

void StockTransferBaseView::initTitleBar() {
    titlebar_ = ui::View::create<ui::ImageView>();
    titlebar_->setImageNamed("title_bg.png");
    // The buttons are children of the bar, so the bar itself has to take part in touch handling
    // for them to be reached.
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
    // The cap of 8 keeps the picture's ends in shape when it is stretched to the 60-point button.
    // A picture that did not load is left null and must not be dereferenced.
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
    // The base constructor adds the bar before a subclass adds its own content, so it has to be
    // raised again to stay above that content.
    bringSubviewToFront(titlebar_.get());
    layoutTitle();
}

// The arrows keep one place on every page, whatever its title: 4 points
// outside the widest title, each a square of kArrowSide a finger can hit
// (the sub-menus' arrows are as large), the image centred in it.
void StockTransferBaseView::layoutTitle() {
    const double W = bounds().width();
    const auto arrow = gfx::Image::named("leftarrow.png");
    const double a = arrow ? arrow->size().width : 20;
    auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag));
    if (!label) return;
    // With a width of 320 and a 20-point arrow image the label gets 320 - 20 - 80 = 220 points,
    // from x 80 to 300. The lower bound of 0 covers a view that has no width yet.
    const double labelWidth = std::max(0.0, W - a - W / 4);
    label->setFrame({W / 4, 0, labelWidth, kTitleBarHeight});
    double widest = 0;
    for (const char* title : kTitles) widest = std::max(widest, gfx::measureText(title, label->font()).width);
    // Capping at the label's width keeps left from falling below W / 4 when the titles are wider
    // than the label.
    widest = std::min(widest, labelWidth);
    const double left = W / 4 + (labelWidth - widest) / 2;
    const double y = (kTitleBarHeight - kArrowSide) / 2;
    // In the 320-point example a widest title of 120 gives left = 80 + 50 = 130, so this arrow
    // starts at 96 and the next one at 254, both at y 3.
    if (auto* prev = titlebar_->viewWithTag(kPrevTag)) prev->setFrame({left - 4 - kArrowSide, y, kArrowSide, kArrowSide});
    if (auto* next = titlebar_->viewWithTag(kNextTag)) next->setFrame({left + widest + 4, y, kArrowSide, kArrowSide});
}

// ---- Page switching ---------------------------------------------------------------------

void StockTransferBaseView::prevView() {
    // Closes the ring at the lower end: from page 0 the step goes to 6, from page 3 to 2.
    replaceWith(bsView_ == 0 ? kPageCount - 1 : bsView_ - 1);
}

void StockTransferBaseView::nextView() {
    replaceWith(bsView_ == kPageCount - 1 ? 0 : bsView_ + 1);
}

// Without a parent there is no place to put a successor, so the step does nothing. The new page
// goes in before this one is removed, because this page marks the position to insert at.
void StockTransferBaseView::replaceWith(int bsView) {
    ui::View* parent = superview();
    if (!parent) return;
    const auto self = sharedFromThis(); // this page lives to the end of the step
    auto page = makePage(bounds(), bsView);
    // The page is built from bounds, whose origin belongs to this view; the frame gives it this
    // page's position in the parent.
    page->setFrame(frame());
    parent->insertSubviewAbove(page, this);
    removeFromSuperview();
}

void StockTransferBaseView::cancel() {
    ui::View* parent = superview();
    if (!parent) return;
    // Removal may drop the last other reference to this page while its own method is still
    // running, so one is held here as in replaceWith.
    const auto self = sharedFromThis();
    parent->addSubview(ui::View::create<StockTransferHomeView>(frame()));
    removeFromSuperview();
}

// ---- Alerts and fields ------------------------------------------------------------------

void StockTransferBaseView::showAlert(const std::string& title, const std::string& message, int type) {
    if (type == kAlertTypeClose || type == kAlertTypeConfirm) showAlertWithButton(title, message, type);
}

// The numeric code is ignored; the user sees just the message.
void StockTransferBaseView::errorAction(std::int16_t, const std::string& message) {
    showAlert(TradeAlerts::kTipTitle, message, kAlertTypeClose);
}

void StockTransferBaseView::showConfirmAlert(const std::string& title, const std::string& message,
                                             const std::string& button, gfx::Color color, int tag) {
    // The base version takes no tag, so the alert has to be up before it can be marked. The tag is
    // what lets an alert handler tell one confirmation from another.
    SMTradeBaseView::showConfirmAlert(title, message, button, color);
    if (auto* alert = m_baseAlert()) alert->setTag(tag);
}

void StockTransferBaseView::setTextField(ui::TextField& field, const std::string& placeholder) {
    // The shared styling comes first so that the settings below win wherever the two overlap.
    SMTradeBaseView::setTextField(field, placeholder);
    field.setFont(gfx::Font::boldSystem(15));
    field.setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field.setReturnKeyType(ui::ReturnKeyType::Done);
}
