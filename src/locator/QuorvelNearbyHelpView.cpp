/*
 * Shows a help card over a given view and takes it away again. showNearbyHelpInView checks the
 * stored mark, adds the view and sets the mark; the constructor builds the dimmed layer and the
 * card, and starts the timer. Both kinds of tap and the timer end in closeView, which stops the
 * timer and removes the view.
 */
#include "locator/QuorvelNearbyHelpView.h"

#include "foundation/DelayedCall.h"
#include "foundation/UserDefaults.h"
#include "gfx/Image.h"
#include "ui/Label.h"

namespace {

// Names the delayed call; the constructor and closeView must use the same key, or closing would
// not cancel the timer.
constexpr const char* kCloseAction = "closeView";

// The help's words, laid over its picture.
void addHelpText(ui::View& card) {
    const gfx::Rect b = card.bounds();
    auto title = ui::View::create<ui::Label>(gfx::Rect{20, 22, b.width() - 40, 28});
    title->setText("身边澄屿");
    title->setFont(gfx::Font::boldSystem(20));
    title->setTextColor(gfx::Color::whiteColor());
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextAlignment(ui::TextAlignment::Center);
    // The labels take no touches, so a tap on the words still reaches the button beneath.
    title->setUserInteractionEnabled(false);
    card.addSubview(title);
    const char* lines[] = {
        "地图上标出您身边的营业部。",
        "点击营业部标记，查看名称、地址和电话；点击电话即可拨打。",
        "点击右上角“列表”，按距离查看营业部，也可以选择其他城市。",
        "右侧按钮切换实时路况和地图类型，左下角按钮回到您的位置。",
    };
    // Each point hangs beside its bullet.
    const auto textLabel = [&](const std::string& text) {
        auto label = ui::View::create<ui::Label>();
        label->setText(text);
        label->setFont(gfx::Font::system(14));
        label->setTextColor(gfx::Color::white(0.92));
        label->setBackgroundColor(gfx::Color::clear());
        label->setNumberOfLines(0);
        label->setUserInteractionEnabled(false);
        card.addSubview(label);
        return label;
    };
    constexpr double kBulletX = 22, kTextX = 36;
    // On a card 280 wide the text gets 280 - 36 - 18 = 226.
    const double textWidth = b.width() - kTextX - 18;
    double y = 64;
    for (const char* line : lines) {
        auto bullet = textLabel("·");
        bullet->setFrame({kBulletX, y, kTextX - kBulletX, bullet->sizeThatFits({kTextX - kBulletX, 40}).height});
        auto label = textLabel(line);
        const gfx::Size size = label->sizeThatFits({textWidth, 200});
        label->setFrame({kTextX, y, textWidth, size.height});
        // The next point starts 12 below the measured text, so a wrapped line pushes the later
        // ones down: a text 34 high moves y from 64 to 110.
        y += size.height + 12;
    }
    // Placed from the card's bottom edge, independent of y: on a card 300 high it starts at 260.
    auto hint = ui::View::create<ui::Label>(gfx::Rect{20, b.height() - 40, b.width() - 40, 20});
    hint->setText("点击任意处关闭");
    hint->setFont(gfx::Font::system(12));
    hint->setTextColor(gfx::Color::white(0.6));
    hint->setBackgroundColor(gfx::Color::clear());
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setUserInteractionEnabled(false);
    card.addSubview(hint);
}

} // namespace

QuorvelNearbyHelpView::QuorvelNearbyHelpView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    touchView_ = ui::View::create<CSTouchView>(bounds());
    touchView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    touchView_->setClipsToBounds(false);
    touchView_->setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    touchView_->setDelegate(this);
    addSubview(touchView_);

    tipButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto picture = gfx::Image::named("icon_nearby_help");
    tipButton_->setImage(picture, ui::ControlState::Normal);
    tipButton_->setImage(picture, ui::ControlState::Highlighted);
    // Without the picture the card still gets a size, so the words have room and a tap has a
    // target.
    const gfx::Size size = picture ? picture->size() : gfx::Size{280, 300};
    // Centres the card: 280 by 300 in a frame of 320 by 480 lands at 20, 90.
    tipButton_->setFrame({(frame.width() - size.width) / 2, (frame.height() - size.height) / 2, size.width, size.height});
    tipButton_->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin |
                                    ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleBottomMargin);
    tipButton_->addTarget(this, &QuorvelNearbyHelpView::clickTipButton, ui::ControlEvents::TouchUpInside);
    // Comes after setFrame, since the text is laid out from the card's bounds.
    addHelpText(*tipButton_);
    addSubview(tipButton_);

    foundation::performAfterDelay(this, kCloseAction, kCloseAfterSeconds, [this] { closeView(); });
}

QuorvelNearbyHelpView::~QuorvelNearbyHelpView() {
    // The delayed call holds a plain this, so it must not outlive the view.
    foundation::cancelPreviousPerformRequests(this);
}

bool QuorvelNearbyHelpView::showNearbyHelpInView(ui::View* view) {
    // Returns before the mark is written, so a later call with a view can still show the help.
    if (!view) return false;
    auto& store = foundation::UserDefaults::standard();
    if (store.stringForKey(kShownKey) == std::optional<std::string>("1")) return true;
    view->addSubview(ui::View::create<QuorvelNearbyHelpView>(view->bounds()));
    store.setString(kShownKey, "1");
    store.synchronize();
    return true;
}

void QuorvelNearbyHelpView::clickTipButton() {
    closeView();
}

void QuorvelNearbyHelpView::touchCancel(CSTouchView&) {
    closeView();
}

void QuorvelNearbyHelpView::closeView() {
    foundation::cancelPreviousPerformRequests(this, kCloseAction);
    // Kept last: the parent may hold the only reference, and removal can then destroy this view.
    removeFromSuperview();
}
