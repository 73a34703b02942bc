/*
 * Shows a row of title buttons that scrolls sideways, with an arrow at either end hinting at more
 * titles. resetTitles builds the buttons and layoutSubviews gives each an equal slot, a fixed
 * fraction of the bar's width. A touch goes through btnTouchDown to the delegate and then to
 * setSelected, which moves the highlight. Scrolling comes back through the scroll view's delegate
 * calls, which refresh the arrows and settle the row on a slot boundary.
 */
#include "trade/framework/KTUITitleToolBar.h"

#include <cmath>

#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

KTUITitleToolBar::KTUITitleToolBar(const gfx::Rect& frame) : ui::View(frame) {
    back_ = ui::View::create();
    back_->setBackgroundColor(gfx::Color::clear());
    addSubview(back_);
    scroll_ = ui::View::create<ui::ScrollView>();
    scroll_->setBounces(false);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setDelegate(this);
    back_->addSubview(scroll_);
    strip_ = std::make_shared<ui::ImageView>(gfx::Image::named("trader_bktitle.png"));
    // The title buttons are children of this image view, so it has to let touches through to them.
    strip_->setUserInteractionEnabled(true);
    scroll_->addSubview(strip_);
    left_ = std::make_shared<ui::ImageView>(gfx::Image::named("leftYellowArrow.png"));
    left_->setHidden(true);
    // The arrows are added after the scroll view and beside it, so they lie over the titles and
    // stay put while those move.
    back_->addSubview(left_);
    right_ = std::make_shared<ui::ImageView>(gfx::Image::named("rightYellowArrow.png"));
    back_->addSubview(right_);
}

KTUITitleToolBar::KTUITitleToolBar(const gfx::Rect& frame, std::vector<std::string> titles)
    : KTUITitleToolBar(frame) {
    resetTitles(titles);
}

KTUITitleToolBar::~KTUITitleToolBar() {
    scroll_->setDelegate(nullptr);
    for (const auto& button : buttons_) button->removeTarget(this);
    delegate_ = nullptr;
}

void KTUITitleToolBar::resetTitles(const std::vector<std::string>& titles) {
    // The old buttons let go of the bar before they are dropped. Titles, buttons and tags are then
    // rebuilt together, because index i must mean the same title in all three.
    for (const auto& button : buttons_) button->removeTarget(this);
    buttons_.clear();
    strip_->removeAllSubviews();
    titles_ = titles;
    const auto selectedLook = gfx::Image::named("trader_select_title.png");
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->titleLabel().setFont(gfx::Font::system(16));
        button->titleLabel().setNumberOfLines(2);
        button->titleLabel().setLineBreakMode(ui::LineBreakMode::CharacterWrap);
        button->titleLabel().setTextAlignment(ui::TextAlignment::Center);
        for (auto state : {ui::ControlState::Normal, ui::ControlState::Selected}) {
            button->setTitle(titles_[i], state);
            button->setTitleColor(gfx::Color::whiteColor(), state);
        }
        button->setBackgroundColor(gfx::Color::clear());
        button->setBackgroundImage(selectedLook, ui::ControlState::Highlighted);
        button->setBackgroundImage(selectedLook, ui::ControlState::Selected);
        button->setTag(kButtonTagBase + int(i));
        button->addTarget(this, &KTUITitleToolBar::btnTouchDown, ui::ControlEvents::TouchDown);
        strip_->addSubview(button);
        buttons_.push_back(button);
    }
    if (!buttons_.empty()) buttons_.front()->setSelected(true);
    setNeedsLayout();
}

ui::Button* KTUITitleToolBar::buttonAt(int position) const {
    return position >= 0 && std::size_t(position) < buttons_.size() ? buttons_[std::size_t(position)].get()
                                                                       : nullptr;
}

void KTUITitleToolBar::scrollToPos(int position) {
    // The slot width is derived from the content size, which is out of date after resetTitles
    // until a layout has run.
    layoutIfNeeded();
    if (titles_.empty()) return;
    const double slot = scroll_->contentSize().width / double(titles_.size());
    const gfx::Rect b = bounds();
    // As a scroll to a visible rect would: the area is brought into view, no
    // further than the content allows.
    const double maxX = std::max(0.0, scroll_->contentSize().width - scroll_->bounds().width());
    // Puts the title's slot at the left edge where it can. With 6 titles in a content width of 480
    // and 320 visible, a slot is 80 and maxX 160: position 1 scrolls to 80, while position 4 would
    // need 320 and stops at 160.
    const double x = std::clamp(position * slot, 0.0, maxX);
    (void)b;
    scroll_->setContentOffset({x, scroll_->contentOffset().y}, true);
}

void KTUITitleToolBar::setSelected(int position) {
    if (position == selected_) return;
    if (auto* old = buttonAt(selected_)) old->setSelected(false);
    // A position outside the row leaves no button highlighted, as buttonAt then returns null.
    // Neither the delegate nor the scroll offset is touched here.
    selected_ = position;
    if (auto* now = buttonAt(selected_)) now->setSelected(true);
}

void KTUITitleToolBar::btnTouchDown(ui::Button* button) {
    if (!button || !(button->tag() & kButtonTagBase)) return;
    const int position = button->tag() - kButtonTagBase;
    // The delegate hears of every touch, even on the title already selected, and before the
    // highlight moves; a selection it makes itself is replaced by the next line.
    if (delegate_) delegate_->btnSelected(position);
    setSelected(position);
}

void KTUITitleToolBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double slot = b.width() / kSlotsPerWidth;
    back_->setFrame(b);
    scroll_->setFrame(b);
    scroll_->setContentSize({slot * double(titles_.size()), b.height()});
    strip_->setFrame({0, 0, slot * double(titles_.size()), b.height()});
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({slot * double(i) + 4, 4, slot - 8, b.height() - 8});
    const gfx::Size leftSize = left_->image() ? left_->image()->size() : gfx::Size{10, 20};
    const gfx::Size rightSize = right_->image() ? right_->image()->size() : gfx::Size{10, 20};
    left_->setFrame({-4, (b.height() - leftSize.height) / 2, leftSize.width, leftSize.height});
    right_->setFrame(
        {b.width() - rightSize.width + 4, (b.height() - rightSize.height) / 2, rightSize.width, rightSize.height});
    // A new width or number of titles can change which ends are reached without any scrolling, so
    // the arrows are worked out again.
    updateArrows();
}

void KTUITitleToolBar::updateArrows() {
    const double x = scroll_->contentOffset().x;
    if (x <= 0) {
        left_->setHidden(true);
        right_->setHidden(false);
    } else if (x + scroll_->bounds().width() >= scroll_->contentSize().width) {
        right_->setHidden(true);
        left_->setHidden(false);
    } else {
        left_->setHidden(false);
        right_->setHidden(false);
    }
}

void KTUITitleToolBar::scrollViewDidScroll(ui::ScrollView&) {
    updateArrows();
}

void KTUITitleToolBar::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double slot = scrollView.bounds().width() / kSlotsPerWidth;
    if (slot <= 0) return;
    const double x = scrollView.contentOffset().x;
    // Snaps to the nearer slot. With slots of 80, an offset of 130 leaves 50, more than 40, and
    // moves on to 160; 110 leaves 30 and goes back to 80. The lower bound of 1 avoids a division
    // by zero for slots narrower than a point.
    const long r = long(x) % std::max(1L, long(slot));
    double target = slot * std::floor(x / slot);
    if (double(r) > slot / 2) target += slot;
    scrollView.setContentOffset({target, scrollView.contentOffset().y}, true);
}
