/*
 * Shows notices on a card over a dimmed background. A single notice is shown as text at once; any
 * other number gives a table, where a tap on a row fills textView_ and slides it in, and the back
 * button slides the table in again. Both views are built up front and held by members, so the one
 * taken off the card survives until it is swapped back. Confirm informs the delegate, fades the
 * view out and removes it from its parent.
 */
#include "trade/framework/UINoticeView.h"

#include <cmath>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "ui/Animation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/Toolbar.h"

namespace {

constexpr double kToolbarHeight = 36;
constexpr const char* kCellId = "NoticeStockInfoCell";

} // namespace

UINoticeView::UINoticeView(const gfx::Rect& frame, std::string title, std::vector<TradeNotice> notices)
    : ui::View(frame), title_(std::move(title)), notices_(std::move(notices)) {
    const double W = frame.width(), H = frame.height();
    setBackgroundColor(gfx::Color::clear());

    auto dim = ui::View::create(gfx::Rect{0, 0, W, H});
    dim->setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    addSubview(dim);

    // Leaves 20 points at the left, right and top and 25 at the bottom.
    card_ = ui::View::create(gfx::Rect{20, 20, W - 40, H - 45});
    const double w = W - 40, h = H - 45;
    card_->setBackgroundColor(gfx::Color::rgba(0.859375, 0.859375, 0.859375));
    card_->layer().setCornerRadius(5);
    card_->setClipsToBounds(true);
    addSubview(card_);

    toolbar_ = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, w, kToolbarHeight});
    toolbar_->setTintColor(gfx::Color::rgba(0.25, 0.25, 0.25));
    card_->addSubview(toolbar_);

    // 81 is the toolbar's 36 plus 45 for the button area. With h = 415 the table spans 36 to 370
    // and the button 375 to 413. The text view takes the same frame, since the two replace each
    // other.
    table_ = ui::View::create<ui::TableView>(gfx::Rect{0, kToolbarHeight, w, h - 81});
    table_->setBackgroundColor(gfx::Color::whiteColor());
    table_->setSeparatorColor(gfx::Color::black().withAlpha(0.2));
    table_->setDataSource(this);
    table_->setDelegate(this);

    textView_ = ui::View::create<ui::TextView>(gfx::Rect{0, kToolbarHeight, w, h - 81});
    textView_->setBackgroundColor(gfx::Color::whiteColor());
    textView_->setTextColor(gfx::Color::darkGray());
    textView_->setFont(gfx::Font::boldSystem(16));
    textView_->setEditable(false);

    confirm_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    confirm_->setFrame({40, h - 40, w - 80, 38});
    confirm_->setTitle(std::string("确认"), ui::ControlState::Normal);
    // The picture's width is read for the stretch cap, so a picture that did not load has to be
    // skipped.
    if (auto image = gfx::Image::named("notice_button.png"))
        confirm_->setBackgroundImage(image->stretchable(std::floor(image->size().width / 2), 38),
                                     ui::ControlState::Normal);
    confirm_->addTarget(this, &UINoticeView::clickCancel, ui::ControlEvents::TouchUpInside);
    card_->addSubview(confirm_);

    // Not added to the card here: setToolBar wraps it in a bar item when a notice opened from the
    // list is showing.
    back_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back_->setFrame({0, 0, 40, 26});
    back_->setBackgroundImage(gfx::Image::named("btn_left.png"), ui::ControlState::Normal);
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted})
        back_->setTitle(std::string("返回"), state);
    back_->titleLabel().setFont(gfx::Font::boldSystem(12));
    back_->addTarget(this, &UINoticeView::doBack, ui::ControlEvents::TouchUpInside);

    // An empty list also goes to the table, which then has no rows.
    if (notices_.size() == 1) {
        textView_->setText(notices_.front().content);
        card_->addSubview(textView_);
    } else {
        card_->addSubview(table_);
    }
    // No back button at the start, not even for a single notice, as there is no list to go back
    // to.
    setToolBar(false);
}

UINoticeView::~UINoticeView() {
    ui::Animation::cancelAnimationsForOwner(this);
    // The table and both buttons are shared objects that refer to this view by bare pointer, so
    // they are detached in case one outlives it.
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
    confirm_->removeTarget(this);
    back_->removeTarget(this);
}

std::string UINoticeView::listTitle(const std::string& title) {
    // The limit is counted in UTF-16 units, not bytes, so Chinese titles are not cut at a third of
    // it. The dots come on top: a shortened title has kTitleLimit + 3 units.
    if (foundation::text::utf16Length(title) <= kTitleLimit) return title;
    return foundation::text::substringUtf16(title, 0, kTitleLimit) + "...";
}

void UINoticeView::setToolBar(bool back) {
    using ui::BarButtonItem;
    std::shared_ptr<BarButtonItem> left;
    if (back) {
        left = BarButtonItem::create(back_);
    } else {
        // The gap is as wide as back_ (40), so the title does not jump when the button comes and
        // goes.
        left = BarButtonItem::create(ui::BarButtonSystemItem::FixedSpace);
        left->setWidth(40);
    }
    auto title = BarButtonItem::create(title_, ui::BarButtonItemStyle::Plain);
    // The flexible spaces on both sides share the free width and hold the title between them.
    items_ = {left, BarButtonItem::create(ui::BarButtonSystemItem::FlexibleSpace), title,
              BarButtonItem::create(ui::BarButtonSystemItem::FlexibleSpace)};
    toolbar_->setItems(items_);
}

bool UINoticeView::isShowingText() const {
    // Tells the state from the view tree itself, so no separate flag has to be kept in step with
    // the swaps.
    return textView_->superview() == card_.get();
}

void UINoticeView::pushTextView() {
    ui::Animation::transitionWithView(card_.get(), 0.3, ui::AnimationOptions::TransitionPushFromRight, [this] {
        table_->removeFromSuperview();
        // Put below the confirm button, which stays on the card in both states and must remain on
        // top.
        card_->insertSubviewBelow(textView_, confirm_.get());
    });
    setToolBar(true);
}

void UINoticeView::popTextView() {
    // The mirror of pushTextView, with the opposite direction; the toolbar has to change with it,
    // or the back button would stay over the list.
    ui::Animation::transitionWithView(card_.get(), 0.3, ui::AnimationOptions::TransitionPushFromLeft, [this] {
        textView_->removeFromSuperview();
        card_->insertSubviewBelow(table_, confirm_.get());
    });
    setToolBar(false);
}

void UINoticeView::doBack() {
    popTextView();
}

void UINoticeView::clickCancel() {
    // The button can still be tapped during the fade; without this check the delegate would hear
    // of the cancel twice. None of the methods here clears the flag, so use a new view for the
    // next showing.
    if (fadingOut_) return;
    if (delegate_) delegate_->noticeViewDidCancel();
    fadeOut();
}

void UINoticeView::showInView(ui::View& view, bool animated) {
    // Needs a view already owned by a shared_ptr, so it cannot be called from the constructor. The
    // parent then shares ownership.
    view.addSubview(sharedFromThis());
    if (animated) fadeIn();
}

void UINoticeView::fadeIn() {
    // The starting state is set outside the animation block: the view begins enlarged and
    // transparent and only the way to normal size and full opacity is animated.
    setTransform(gfx::AffineTransform::scale(1.3, 1.3));
    setAlpha(0);
    ui::Animation::animateWithDuration(kFadeSeconds, [this] {
        setTransform(gfx::AffineTransform::identity());
        setAlpha(1);
    });
}

void UINoticeView::fadeOut() {
    fadingOut_ = true;
    // The completion may run after the view is gone, and a strong pointer would keep it alive for
    // the fade. Once locked, self holds the view while removeFromSuperview may drop its last other
    // owner.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::Animation::animateWithDuration(
        kFadeSeconds,
        [this] {
            setTransform(gfx::AffineTransform::scale(1.3, 1.3));
            setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

int UINoticeView::numberOfRowsInSection(ui::TableView&, int) {
    return int(notices_.size());
}

std::shared_ptr<ui::TableViewCell> UINoticeView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellId);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, kCellId);
    const std::size_t row = std::size_t(indexPath.row);
    // A negative row turns into a huge number in the cast, so this one test catches both ends.
    if (row >= notices_.size()) return cell;
    cell->textLabel().setTextColor(gfx::Color::darkGray());
    // A reused cell still carries another row's texts, so title and date are set again on each
    // call.
    cell->textLabel().setText(listTitle(notices_[row].title));
    if (auto* detail = cell->detailTextLabel()) {
        detail->setTextColor(gfx::Color::gray());
        detail->setText(notices_[row].date);
    }
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void UINoticeView::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    // Clears the highlight now, so the row is not still marked when the list comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const std::size_t row = std::size_t(indexPath.row);
    if (row >= notices_.size()) return;
    // Set before the push, so the text sliding in is already that of the tapped notice.
    textView_->setText(notices_[row].content);
    pushTextView();
}
