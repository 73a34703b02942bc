/*
 * Runs a popover from opening to closing. presentPopoverFromView rebuilds the entries through
 * reloadViews, hangs the view on the first window's first subview and animates the panel from the
 * opening button to its place. A tap on an entry goes through clickImage to the delegate and does
 * not itself close anything, while the close button and the backdrop both lead to
 * dismissPopoverAnimated, which shrinks the panel and then detaches the view in dismissPopover.
 * dismissing_ holds the id of a closing under way, so that a new showing can cancel it. The
 * delegate is a raw pointer and must outlive the popover or be cleared.
 */
#include "locator/CSPopoverView.h"

#include <algorithm>
#include <utility>

#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

// The column and row steps are 10 more than an entry's size, which leaves a gap of 10 between
// neighbours.
constexpr double kEntryWidth = 90, kEntryHeight = 59, kColumn = 100, kRow = 69, kInset = 15;
constexpr double kMarkWidth = 89, kMarkHeight = 58;

// Scales position as well as size about the parent's origin, so a whole grid shrinks together: an
// entry at (115, 15) of 90 x 59 scaled by 0.5 lands at (57.5, 7.5) with 45 x 29.5.
gfx::Rect scaledAbout(const gfx::Rect& r, double sx, double sy) {
    return {r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy};
}

} // namespace

CSPopoverView::CSPopoverView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    touchView_ = ui::View::create<CSTouchView>(bounds());
    touchView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    touchView_->setClipsToBounds(false);
    touchView_->setDelegate(this);
    // Added before the panel and the close button, so it lies beneath them and gets the touches
    // that miss both.
    addSubview(touchView_);

    auto background = gfx::Image::named("map_setting_view_background_2.png");
    if (background) contentSize_ = background->size();
    contentView_ = ui::View::create(gfx::Rect{0, 0, contentSize_.width, contentSize_.height});
    contentView_->setClipsToBounds(true);
    contentView_->setBackgroundColor(std::nullopt);
    contentView_->setOpaque(false);
    contentBackImageView_ = ui::View::create<ui::ImageView>(
        background ? background->stretchable(background->size().width / 2, background->size().height / 2) : nullptr);
    contentBackImageView_->setFrame(contentView_->bounds());
    contentBackImageView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                               ui::AutoresizingMask::FlexibleHeight);
    contentView_->addSubview(contentBackImageView_);
    addSubview(contentView_);

    selectedImage_ = ui::View::create<ui::ImageView>(gfx::Image::named("map_setting_view_btn_highlighted.png"));
    selectedImage_->setFrame({0, 0, kMarkWidth, kMarkHeight});
    selectedImage_->setAlpha(0.45);
    // The mark lies on top of an entry, so it must let taps through to the button below.
    selectedImage_->setUserInteractionEnabled(false);

    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cancelButton_->setImage(gfx::Image::named("map_setting_view_btn_close.png"), ui::ControlState::Normal);
    cancelButton_->setBackgroundImage(gfx::Image::named("icon_main_button_bg.png"), ui::ControlState::Normal);
    cancelButton_->addTarget(this, &CSPopoverView::clickCancel, ui::ControlEvents::TouchUpInside);
    addSubview(cancelButton_);
}

void CSPopoverView::reloadViews() {
    if (!delegate_) return;
    const int n = delegate_->countFromPopoverView(*this);
    if (n <= 0) return;
    // The mark is taken off first and comes back only if the delegate names an entry in range; an
    // index such as -1 leaves the panel unmarked.
    selectedImage_->removeFromSuperview();
    for (auto& b : imagesArray_)
        b->removeFromSuperview();
    imagesArray_.clear();
    const int marked = delegate_->selectedImageFromPopoverView(*this);
    const int r = perRowNums_;
    // The extra 20 and 89 leave the inset of 15 on the far sides too. Four entries give 3 * 100 +
    // 20 = 320 by 1 * 69 + 89 = 158; the third ends at 215 + 90 = 305, and the fourth, at (15,
    // 84), ends at 143.
    contentView_->setFrame({0, 0, std::min(n, r) * kColumn + 20, ((n - 1) / r) * kRow + 89});
    contentBackImageView_->setFrame(contentView_->bounds());
    for (int i = 0; i < n; ++i) {
        auto entry = ui::Button::buttonWithType(ui::ButtonType::Custom);
        auto image = delegate_->popoverView(*this, i);
        entry->setImage(image ? image : gfx::Image::named("save.png"), ui::ControlState::Normal);
        entry->setTag(kFirstEntryTag + i);
        entry->addTarget(this, &CSPopoverView::clickImage, ui::ControlEvents::TouchUpInside);
        entry->setFrame({(i % r) * kColumn + kInset, (i / r) * kRow + kInset, kEntryWidth, kEntryHeight});
        contentView_->addSubview(entry);
        imagesArray_.push_back(entry);
    }
    if (marked >= 0 && marked < n) {
        selectedImage_->setCenter(imagesArray_[std::size_t(marked)]->center());
        contentView_->addSubview(selectedImage_);
    }
}

void CSPopoverView::presentPopoverFromView(ui::View& from) {
    // A closing still under way must not take the new showing away.
    if (dismissing_) ui::Animation::cancel(std::exchange(dismissing_, 0));
    reloadViews();
    removeFromSuperview();
    const auto& windows = ui::Application::sharedApplication().windows();
    if (windows.empty() || windows.front()->subviews().empty()) {
        dismissPopoverAnimated(false);
        return;
    }
    ui::Window* window = windows.front();
    window_ = window->sharedFromThis();
    parentView_ = window->subviews().front();
    parentView_->addSubview(sharedFromThis());
    // The popover fills its parent from the origin. This and addSubview come before the conversion
    // below, which needs the view in place to turn the button's frame into popover coordinates.
    setFrame({0, 0, parentView_->bounds().width(), parentView_->bounds().height()});
    touchView_->setFrame(bounds());
    // The close button lies exactly over the button that opened the popover.
    const gfx::Rect source = from.superview() ? convertRectFrom(from.frame(), from.superview()) : from.frame();
    cancelButton_->setFrame(source);
    const gfx::Size size = contentView_->frame().size;
    // Centred across, with its top on the close button's lower edge: a panel 320 wide in a view
    // 400 wide starts at x = 40.
    panelFrame_ = {(bounds().width() - size.width) / 2, cancelButton_->frame().maxY(), size.width, size.height};
    // The panel grows out of the close button: it starts on it, its entries
    // scaled down, and moves to its place.
    contentView_->setFrame(source);
    // A panel without width or height keeps the scale 1 instead of dividing by zero.
    const double sx = size.width > 0 ? source.width() / size.width : 1;
    const double sy = size.height > 0 ? source.height() / size.height : 1;
    std::vector<gfx::Rect> entryFrames;
    for (auto& b : imagesArray_) {
        // The full-size frame is saved before the entry is shrunk, since the animation has to end
        // on it.
        entryFrames.push_back(b->frame());
        b->setFrame(scaledAbout(b->frame(), sx, sy));
    }
    const gfx::Rect markFrame = selectedImage_->frame();
    selectedImage_->setFrame(scaledAbout(markFrame, sx, sy));
    contentBackImageView_->setFrame(contentView_->bounds());
    // The block captures locals such as entryFrames by reference, so it has to run before this
    // method returns.
    ui::Animation::animateWithDuration(kAnimationDuration, [&] {
        contentView_->setFrame(panelFrame_);
        contentBackImageView_->setFrame(contentView_->bounds());
        for (std::size_t i = 0; i < imagesArray_.size(); ++i)
            if (auto* entry = contentView_->viewWithTag(kFirstEntryTag + int(i))) entry->setFrame(entryFrames[i]);
        selectedImage_->setFrame(markFrame);
    });
    if (selectedImage_->superview()) contentView_->bringSubviewToFront(selectedImage_.get());
}

void CSPopoverView::dismissPopoverAnimated(bool animated) {
    if (!animated) {
        dismissPopover();
        return;
    }
    const gfx::Rect target = cancelButton_->frame();
    const gfx::Size size = contentView_->frame().size;
    const double sx = size.width > 0 ? target.width() / size.width : 1;
    const double sy = size.height > 0 ? target.height() / size.height : 1;
    std::weak_ptr<ui::View> self = weak_from_this();
    // Only one id is kept, so a second request, such as another tap on the backdrop, cancels the
    // first closing before its id is overwritten.
    if (dismissing_) ui::Animation::cancel(dismissing_);
    dismissing_ = ui::Animation::animateWithDuration(
        kAnimationDuration,
        [&] {
            contentView_->setFrame(target);
            for (auto& b : imagesArray_)
                b->setFrame(scaledAbout(b->frame(), sx, sy));
            selectedImage_->setFrame(scaledAbout(selectedImage_->frame(), sx, sy));
        },
        [self](bool) {
            // The completion runs after the animation, when the popover may be gone; the weak
            // pointer then gives nothing and the step is skipped.
            if (auto me = std::dynamic_pointer_cast<CSPopoverView>(self.lock())) {
                me->dismissing_ = 0;
                me->dismissPopover();
            }
        });
}

void CSPopoverView::dismissPopover() {
    // The parent view may hold the last reference, so this one keeps the object alive until its
    // members are reset.
    auto hold = sharedFromThis();
    removeFromSuperview();
    window_.reset();
    parentView_.reset();
}

void CSPopoverView::clickImage(ui::Button* entry) {
    if (!entry) return;
    // The mark moves before the delegate hears of the tap, so a delegate that looks at the popover
    // finds it up to date.
    selectedImage_->setCenter(entry->center());
    // The mark has no parent yet if reloadViews found no entry to mark.
    if (selectedImage_->superview() != contentView_.get()) contentView_->addSubview(selectedImage_);
    contentView_->bringSubviewToFront(selectedImage_.get());
    // Tags start at 200, so the entry tagged 202 is reported as index 2.
    if (delegate_) delegate_->popoverViewSetIndex(*this, entry->tag() - kFirstEntryTag);
}

void CSPopoverView::clickCancel() {
    dismissPopoverAnimated(true);
}

void CSPopoverView::touchCancel(CSTouchView&) {
    dismissPopoverAnimated(true);
}
