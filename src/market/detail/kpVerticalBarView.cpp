/*
 * Runs the landscape icon column and its sub-menu. addAllItems makes a hidden button for each
 * item, addPage lists the names a page shows, and layoutSubviews stacks the current page's
 * buttons, matching them by title. showPopMenu builds the sub-menu, and show moves the whole bar
 * onto a full-screen backdrop until dismiss puts it back on the controller's view.
 * setNCurrentPage, insertReturn and deleteReturn only change data, so a layout has to follow
 * before the change is seen.
 */
#include "market/detail/kpVerticalBarView.h"

#include "foundation/DelayedCall.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "market/charts/kpPicHisView.h"
#include "market/detail/kpMoreSignView.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/kpBaseController.h"
#include "shell/kpCancelTapView.h"
#include "shell/kpTabView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <algorithm>

namespace {
constexpr const char* kDidShowAction = "verticalBarDidShow";
}

// List 0 holds the periods, list 1 the indicators. An entry's position becomes its button tag and
// goes to the chart as the index, so changing the order changes what a touch selects.
const std::array<std::vector<std::string>, 2>& kpVerticalBarView::popMenuArray() {
    static const std::array<std::vector<std::string>, 2> menus = {{
        {"5分", "15分", "30分", "60分", "日线", "周线", "月线"},
        {"VMA", "MACD", "KDJ", "RSI", "WR", "BOLL", "DMA", "AROON", "CCI", "SAR"},
    }};
    return menus;
}

double kpVerticalBarView::screenWidth() {
    return Settings().screenWidth;
}

double kpVerticalBarView::screenHeight() {
    return Settings().screenHeight;
}

kpVerticalBarView::kpVerticalBarView(const gfx::Rect& frame) : ui::View(frame) {
    background_ = ui::View::create<ui::ImageView>();
    background_->setTag(kBackgroundTag);
    if (auto image = gfx::Image::named("1_verticalBg.png")) background_->setImage(image->stretchable(0, 0));
    background_->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(background_);
    scrollView_ = ui::View::create<ui::ScrollView>(frame);
    scrollView_->setShowsVerticalScrollIndicator(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(this);
    addSubview(scrollView_);
    moreSign_ = ui::View::create<kpMoreSignView>();
    moreSign_->setHidden(true);
    addSubview(moreSign_);
}

kpVerticalBarView::~kpVerticalBarView() {
    // The delayed didShow captures a bare this, and the scroll view and backdrop have the bar as
    // delegate; these ties are cut so that none calls a destroyed bar.
    foundation::cancelPreviousPerformRequests(this);
    if (scrollView_) scrollView_->setDelegate(nullptr);
    if (tapView_) {
        tapView_->setDelegate(nullptr);
        tapView_->removeFromSuperview();
    }
}

ui::View* kpVerticalBarView::moreSign() const {
    return moreSign_.get();
}

// Draws the picture at the top of a surface 66 high: one 40 high leaves 26 points clear at the
// foot, where the name goes. If the surface yields no image, the picture itself is used; null
// gives null.
std::shared_ptr<const gfx::Image> kpVerticalBarView::produceImage(const std::shared_ptr<const gfx::Image>& image) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    gfx::Surface surface({size.width, kSlot}, image->scale());
    {
        gfx::Context ctx(surface);
        image->drawAtPoint(ctx, {0, 0});
    }
    auto slot = surface.image();
    return slot ? slot->stretchable(0, 0) : image;
}

std::shared_ptr<const gfx::Image> kpVerticalBarView::slotImage(const std::string& name) {
    // A new name first enters a null; a picture that cannot be made stays null and is tried again
    // on the next call.
    auto& slot = slotImages_[name];
    if (!slot) slot = produceImage(gfx::Image::named(name));
    return slot;
}

// Each button has its item's name as title, and buttonNamed and itemNamed search by that text and
// take the first match, so names must be unique. Call it once: buttons_ is added to, not replaced.
void kpVerticalBarView::addAllItems(std::vector<VerticalBarItem> items) {
    itemsArray_ = std::move(items);
    topButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    topButton_->setTag(kTopButtonTag);
    topButton_->setImage(gfx::Image::named("1_jiulei.png"), ui::ControlState::Normal);
    addSubview(topButton_);
    for (std::size_t i = 0; i < itemsArray_.size(); ++i) {
        const auto& item = itemsArray_[i];
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTitle(item.name, ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
        // The name stands under the icon, 38 points from the top.
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
        button->setTitleEdgeInsets({38, 0, -38, 0});
        if (!item.picName.empty())
            button->setBackgroundImage(slotImage(item.picName), ui::ControlState::Normal);
        button->setTag(int(i));
        button->addTarget(this, &kpVerticalBarView::touchDown, ui::ControlEvents::TouchUpInside);
        button->setHidden(true);
        scrollView_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
}

void kpVerticalBarView::addPage(const std::string& pageId, std::vector<std::string> names) {
    pageIds_.push_back(pageId);
    namesArray_.push_back(std::move(names));
}

ui::Button* kpVerticalBarView::buttonNamed(const std::string& name) const {
    for (const auto& button : buttons_)
        if (button->titleForState(ui::ControlState::Normal) == name) return button.get();
    return nullptr;
}

const VerticalBarItem* kpVerticalBarView::itemNamed(const std::string& name) const {
    for (const auto& item : itemsArray_)
        if (item.name == name) return &item;
    return nullptr;
}

void kpVerticalBarView::layoutSubviews() {
    const gfx::Rect b = bounds();
    background_->setFrame(b);
    // A page number out of range counts as a page without items: the content height is 0 and the
    // buttons stay hidden.
    const auto* names = nCurrentPage_ >= 0 && std::size_t(nCurrentPage_) < namesArray_.size()
                            ? &namesArray_[std::size_t(nCurrentPage_)]
                            : nullptr;
    scrollView_->setFrame({0, kWidth, kWidth, b.height() - kWidth});
    scrollView_->setContentSize({kWidth, (names ? double(names->size()) : 0) * kSlot});
    if (topButton_) topButton_->setFrame({0, 0, kWidth, kWidth});
    for (const auto& button : buttons_)
        button->setHidden(true);
    if (!names) return;
    // Counts the buttons placed, not the names read: a name without a button leaves no gap, and
    // the next one takes its slot. The first three buttons stand at 0, 66 and 132.
    int k = 0;
    for (const auto& name : *names) {
        if (auto* button = buttonNamed(name)) {
            button->setFrame({5, k * kSlot, 44, 62});
            button->setHidden(false);
            ++k;
        }
    }
    updateMoreSign();
}

void kpVerticalBarView::updateMoreSign() {
    const gfx::Rect items = scrollView_->frame();
    moreSign_->setFrame({0, items.maxY() - kMoreSignHeight, kWidth, kMoreSignHeight});
    // Eight items are 528 high; in a view 266 high, 262 points lie below at the start and the
    // arrow shows, while at offset 262 none do and it hides. The allowance of 1 point keeps a
    // leftover fraction from showing it.
    const double below = scrollView_->contentSize().height - scrollView_->contentOffset().y - items.height();
    moreSign_->setHidden(below <= 1);
    bringSubviewToFront(moreSign_.get());
}

void kpVerticalBarView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == scrollView_.get()) updateMoreSign();
}

void kpVerticalBarView::tapCancel() {
    dismiss(true);
}

// The pictures are reset before the delegate is told, so a highlight it sets in answer stays.
void kpVerticalBarView::touchDown(ui::Button* button) {
    resetState();
    if (!delegate_ || !button) return;
    if (const auto* item = itemNamed(button->titleForState(ui::ControlState::Normal).value_or("")))
        delegate_->verticalMenuBar(*this, *item);
}

// Changes this one button only; an earlier highlight stays until resetState. A name that is empty,
// unknown or without a selected picture changes nothing.
void kpVerticalBarView::setHighlightedItem(const std::string& name) {
    if (name.empty()) return;
    const auto* item = itemNamed(name);
    if (!item || !item->picNameSel) return;
    if (auto* button = buttonNamed(name))
        button->setBackgroundImage(slotImage(*item->picNameSel), ui::ControlState::Normal);
}

void kpVerticalBarView::resetState() {
    for (const auto& button : buttons_) {
        const auto* item = itemNamed(button->titleForState(ui::ControlState::Normal).value_or(""));
        if (item && !item->picName.empty())
            button->setBackgroundImage(slotImage(item->picName), ui::ControlState::Normal);
    }
}

// Works as a switch. With no sub-menu it opens one; for another index it closes the open one and
// goes on to open the new; for the same index it only closes. While the menu is still opening, a
// repeated call for the same index is ignored, which the menu's disabled touches tell.
void kpVerticalBarView::showPopMenu(std::int32_t index) {
    if (popMenu_) {
        if (index != popMenuIndex_) {
            dismiss(true);
        } else {
            if (popMenu_->isUserInteractionEnabled()) dismiss(true);
            return;
        }
    }
    popMenuIndex_ = index;
    const auto& entries = popMenuArray()[std::size_t(std::clamp(index, 0, 1))];
    // The menu is as high as the bar (the page, below the status bar); its
    // entries scroll where they do not fit.
    const double height = bounds().height() > 0 ? bounds().height() : screenWidth();
    popMenu_ = ui::View::create<ui::ScrollView>(gfx::Rect{kWidth, 0, kWidth, height});
    popMenu_->setContentSize({kWidth, double(entries.size()) * kEntryHeight});
    popMenu_->setBackgroundColor(gfx::Color{72 / 255.0, 72 / 255.0, 72 / 255.0, 1});
    popMenu_->setShowsVerticalScrollIndicator(true);
    popMenu_->setShowsHorizontalScrollIndicator(false);
    // The entries read popMenuIndex_ and go into popMenu_, so both are set by now. The menu joins
    // the bar before show, because dismiss ignores a menu without a superview.
    addSubMenuItems();
    addSubview(popMenu_);
    show(true);
}

void kpVerticalBarView::addSubMenuItems() {
    const auto& entries = popMenuArray()[std::size_t(std::clamp(popMenuIndex_, 0, 1))];
    // Matches no entry, so without a chart none is marked as chosen.
    int current = -1;
    if (hisView_) current = popMenuIndex_ == 0 ? hisView_->getPeriodIndex() : hisView_->getIndTypeIndex();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool chosen = int(i) == current;
        auto button = ui::Button::buttonWithType(chosen ? ui::ButtonType::RoundedRect : ui::ButtonType::Custom);
        button->setTitle(entries[i], ui::ControlState::Normal);
        if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
        button->setTitleColor(chosen ? gfx::Color::darkGray() : gfx::Color::whiteColor(),
                              ui::ControlState::Normal);
        button->setTag(int(i));
        button->addTarget(this, &kpVerticalBarView::touchPopMenuDown, ui::ControlEvents::TouchUpInside);
        button->setFrame({0, double(i) * kEntryHeight, kWidth, kEntryHeight});
        button->setShowsTouchWhenHighlighted(true);
        popMenu_->addSubview(button);
    }
}

void kpVerticalBarView::show(bool animated) {
    willShow();
    ui::View* host = kpTabView::hostView();
    // The host is found before the bar moves: afterwards superview() would be the backdrop itself.
    if (!host) host = superview();
    if (!host) return;
    auto self = sharedFromThis();
    // In landscape the two sizes change places: the settings' height is the backdrop's width.
    tapView_ = ui::View::create<kpCancelTapView>(gfx::Rect{0, 0, screenHeight(), screenWidth()});
    tapView_->setDelegate(this);
    tapView_->addSubview(self);
    host->addSubview(tapView_);
    if (animated) {
        foundation::performAfterDelay(this, kDidShowAction, kShowDelay, [this] { didShow(); });
    } else {
        foundation::performAfterDelay(this, kDidShowAction, 0, [this] { didShow(); });
    }
}

void kpVerticalBarView::willShow() {
    if (popMenu_) popMenu_->setUserInteractionEnabled(false);
}

// The menu starts at x 54, just outside the closed bar; at 108 wide the bar encloses it, and
// touches are let in.
void kpVerticalBarView::didShow() {
    setFrame({0, 0, 2 * kWidth, frame().height() > 0 ? frame().height() : screenWidth()});
    if (popMenu_) popMenu_->setUserInteractionEnabled(true);
}

// Does nothing when no menu is open, so a second call is harmless. Order matters: the pending
// didShow is cancelled, or it would widen the closed bar again, and the bar moves to the
// controller's view before the backdrop is removed, so it does not go with it.
void kpVerticalBarView::dismiss(bool) {
    if (!popMenu_ || !popMenu_->superview()) return;
    foundation::cancelPreviousPerformRequests(this, kDidShowAction);
    setFrame({0, 0, kWidth, frame().height() > 0 ? frame().height() : screenWidth()});
    resetState();
    auto self = sharedFromThis();
    if (baseController_ && baseController_->isViewLoaded()) baseController_->view()->addSubview(self);
    // The backdrop may be what called: it stays alive to the end of its call.
    if (auto backdrop = tapView_) {
        backdrop->setDelegate(nullptr);
        backdrop->removeFromSuperview();
    }
    tapView_.reset();
    popMenu_->removeFromSuperview();
    popMenu_.reset();
}

// The menu is still open under the same index, so the last call closes it. That releases the menu,
// so the button's tag is read before and the button is not used after.
void kpVerticalBarView::touchPopMenuDown(ui::Button* button) {
    if (!button) return;
    const std::int32_t index = popMenuIndex_;
    if (hisView_) {
        if (index == 1)
            hisView_->setIndTypeIndex(button->tag());
        else
            hisView_->setPeriodIndex(button->tag());
        hisView_->requestNew();
    }
    showPopMenu(index);
}

// Puts the name first on the current page, moving the others down one slot; it takes up a slot
// only if a button has that name.
void kpVerticalBarView::insertReturn(const std::string& name) {
    if (nCurrentPage_ < 0 || std::size_t(nCurrentPage_) >= namesArray_.size()) return;
    auto& names = namesArray_[std::size_t(nCurrentPage_)];
    names.insert(names.begin(), name);
}

// Removes the name only from the first place, where insertReturn puts it; further down the page it
// stays.
void kpVerticalBarView::deleteReturn(const std::string& name) {
    if (nCurrentPage_ < 0 || std::size_t(nCurrentPage_) >= namesArray_.size()) return;
    auto& names = namesArray_[std::size_t(nCurrentPage_)];
    if (!names.empty() && names.front() == name) names.erase(names.begin());
}
