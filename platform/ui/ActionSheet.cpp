/*
 * Builds a bottom sheet with a title over a column of buttons and passes its modal events on to a
 * delegate. The constructor fixes the button order; showInView records the host view and starts
 * the inherited presentation, and modalWillShow turns that host into an anchor in window
 * coordinates, from which sizeThatFits takes the width and setBounds the position. The heights
 * summed in sizeThatFits and the positions in layoutSubviews use the same spacing, so they must
 * change together.
 */
#include "ui/ActionSheet.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kPad = 20;
constexpr double kGap = 8;
} // namespace

ActionSheet::ActionSheet() {
    init();
}

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(delegate) {
    init();
    if (destructiveButtonTitle) {
        buttons_.push_back(makeButton(*destructiveButtonTitle, 1));
        destructiveIndex_ = 0;
    }
    for (auto& t : otherButtonTitles)
        buttons_.push_back(makeButton(t, 0));
    if (cancelButtonTitle) {
        buttons_.push_back(makeButton(*cancelButtonTitle, 2));
        cancelIndex_ = numberOfButtons() - 1;
    }
    renumber();
}

ActionSheet::~ActionSheet() = default;

void ActionSheet::init() {
    setBackgroundColor(gfx::Color::rgb255(40, 44, 52, 0.92));
    titleLabel_ = View::create<Label>();
    titleLabel_->setFont(gfx::Font::system(13));
    titleLabel_->setTextColor(gfx::Color::white(0.85));
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setText(title_);
    addSubview(titleLabel_);
    setFrame({0, 0, 320, 100});
}

void ActionSheet::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void ActionSheet::setActionSheetStyle(ActionSheetStyle style) {
    style_ = style;
    setBackgroundColor(style == ActionSheetStyle::BlackOpaque ? gfx::Color::rgb255(20, 20, 22)
                                                              : gfx::Color::rgb255(40, 44, 52, 0.92));
}

// kind is 1 for the destructive button, 2 for cancel and 0 for the rest, and only picks the
// colours. The button becomes a subview here but has no tap handler yet: the caller puts it in
// buttons_ and then calls renumber.
std::shared_ptr<Button> ActionSheet::makeButton(const std::string& title, int kind) {
    auto b = View::create<Button>();
    b->setTitle(title, ControlState::Normal);
    b->titleLabel().setFont(gfx::Font::boldSystem(19));
    const gfx::Color bg = kind == 1   ? gfx::Color::rgb255(200, 40, 40)
                          : kind == 2 ? gfx::Color::rgb255(60, 64, 72)
                                      : gfx::Color::rgb255(240, 240, 242);
    b->setBackgroundColor(bg);
    b->setTitleColor(kind == 0 ? gfx::Color::black() : gfx::Color::whiteColor(), ControlState::Normal);
    b->layer().setCornerRadius(8);
    b->layer().setBorderWidth(1);
    b->layer().setBorderColor(gfx::Color::black().withAlpha(0.5));
    b->setDarkensBackgroundWhenHighlighted(true);
    // Index 1 is just above the title label, which init adds first, and below views added on top
    // later, so a hosted panel still covers a button created after it.
    insertSubview(b, 1);
    return b;
}

// Each handler captures its index by value, so an insertion into buttons_ leaves the later ones
// stale. The old target goes first, or one tap would also report the old index.
void ActionSheet::renumber() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto& b = buttons_[i];
        b->removeTarget(this);
        const int index = static_cast<int>(i);
        b->addTarget(
            this, [this, index](Control*) { tapButton(index); }, ControlEvents::TouchUpInside);
    }
    setNeedsLayout();
}

int ActionSheet::addButtonWithTitle(std::string title) {
    auto b = makeButton(title, 0);
    int index = numberOfButtons();
    // With destructive at 0, one other at 1 and cancel at 2, the new button takes 2 and cancel
    // moves to 3. Without a cancel button it goes at the end.
    if (cancelIndex_ >= 0) {
        index = cancelIndex_;
        ++cancelIndex_;
    }
    buttons_.insert(buttons_.begin() + index, b);
    renumber();
    return index;
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

bool ActionSheet::showInView(View& view) {
    Window* w = view.window();
    if (!w) {
        // Covers a window passed as the view whose own window() is null: it then hosts the sheet
        // itself.
        if (auto* asWindow = dynamic_cast<Window*>(&view)) w = asWindow;
    }
    if (!w) return false;
    if (isModalShown()) return true;
    pendingHost_ = &view;
    return presentIn(*w);
}

void ActionSheet::notifyWillPresent() {
    if (delegate_) delegate_->willPresentActionSheet(*this);
}

void ActionSheet::notifyDidPresent() {
    // The host is a raw pointer that modalWillShow needs; it is dropped here so that it is not
    // held while the sheet stays up.
    pendingHost_ = nullptr;
    if (delegate_) delegate_->didPresentActionSheet(*this);
}

// Ignores the proposed size. Two buttons and no title give 16 + 2 * 52 + 8 = 128, which leaves 16
// below the last button, the same as above the first.
gfx::Size ActionSheet::sizeThatFits(gfx::Size) const {
    double h = kGap * 2;
    if (!title_.empty()) h += titleLabel_->font().lineHeight() + kGap * 2;
    h += numberOfButtons() * (kButtonHeight + kGap);
    return {anchorWidth_, h + kGap};
}

void ActionSheet::modalWillShow(Window& window) {
    gfx::Rect host = window.bounds();
    if (pendingHost_ && pendingHost_ != &window)
        host = pendingHost_->convertRectTo(pendingHost_->bounds(), nullptr);
    // Whatever view it is shown in, a sheet rises from the bottom of the
    // screen (over a tab bar): the same sheet lands in the same place
    // whether or not the view was laid out above a bar yet.
    anchorBottom_ = window.bounds().maxY();
    anchorX_ = host.x();
    anchorWidth_ = host.width();
    // The anchor must be set before this call, since sizeThatFits returns anchorWidth_ as the
    // width.
    const gfx::Size s = sizeThatFits({});
    setTransform(gfx::AffineTransform::identity());
    setFrame({anchorX_, anchorBottom_ - s.height, s.width, s.height});
    layoutIfNeeded();
}

void ActionSheet::setBounds(const gfx::Rect& b) {
    View::setBounds({0, 0, b.width(), b.height()});
    // Before the sheet is shown there is no anchor to hold to, so the centre is left alone. With
    // the bottom at 480 and a new height of 260 the centre goes to 350, and the sheet spans 220 to
    // 480.
    if (isModalShown()) {
        // Keep the bottom edge where it was shown.
        setCenter({anchorX_ + anchorWidth_ / 2, anchorBottom_ - b.height() / 2});
    }
}

void ActionSheet::layoutSubviews() {
    const double w = bounds().width();
    double y = kGap * 2;
    if (!title_.empty()) {
        const double h = titleLabel_->font().lineHeight();
        titleLabel_->setFrame({kPad, y, w - 2 * kPad, h});
        y += h + kGap * 2;
    } else {
        titleLabel_->setFrame({});
    }
    for (auto& b : buttons_) {
        b->setFrame({kPad, y, w - 2 * kPad, kButtonHeight});
        y += kButtonHeight + kGap;
    }
}

void ActionSheet::notifyClicked(int buttonIndex) {
    if (delegate_) delegate_->clickedButtonAtIndex(*this, buttonIndex);
}

void ActionSheet::notifyWillDismiss(int buttonIndex) {
    if (delegate_) delegate_->willDismissWithButtonIndex(*this, buttonIndex);
}

void ActionSheet::notifyDidDismiss(int buttonIndex) {
    if (delegate_) delegate_->didDismissWithButtonIndex(*this, buttonIndex);
}

} // namespace ui
