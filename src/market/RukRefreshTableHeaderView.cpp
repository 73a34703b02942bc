/*
 * Draws the paging indicator beside a list: a status line, an update line, and an arrow that gives
 * way to a spinner during a load. The owner drives it through setState, which changes text, arrow
 * and spinner together. The sign of the frame's y tells the two uses apart: negative means above
 * the content, pulled down for the previous page, otherwise pulled up for the next.
 */
#include "market/RukRefreshTableHeaderView.h"

#include <numbers>

#include "ui/Animation.h"

namespace {

std::shared_ptr<ui::Label> makeLine(const gfx::Rect& frame, gfx::Font font) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    label->setFont(font);
    label->setTextColor(gfx::Color::whiteColor());
    label->setShadowColor(gfx::Color::gray());
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(gfx::Color::clear());
    label->setOpaque(false);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

RukRefreshTableHeaderView::RukRefreshTableHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    const double w = frame.width(), h = frame.height();

    // Offsets count back from the bottom edge, so extra height only adds empty space above the
    // texts.
    lastUpdatedLabel_ = makeLine({0, h - 30, w, 20}, gfx::Font::system(12));
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLine({0, h - 48, w, 20}, gfx::Font::boldSystem(13));
    addSubview(statusLabel_);

    // Chosen once, at construction, while setState reads the frame's y again on each return to
    // Normal. Moving the view across zero later would change the text but not the arrow.
    arrowName_ = frame.y() < 0 ? "whitearrow.png" : "whitearrowr.png";
    arrowImage_ = ui::View::create<ui::ImageView>(gfx::Rect{w / 2 + 80, h - 65, 30, 55});
    arrowImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    arrowImage_->setImageNamed(arrowName_);
    addSubview(arrowImage_);

    activityView_ = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    activityView_->setFrame({w / 2 + 80, h - 38, 20, 20});
    activityView_->setHidesWhenStopped(true);
    addSubview(activityView_);

    // Must come last, because setState touches the label, the arrow and the spinner.
    setState(Normal);
}

RukRefreshTableHeaderView::~RukRefreshTableHeaderView() {
    ui::Animation::cancelAnimationsForOwner(this);
}

void RukRefreshTableHeaderView::layoutSubviews() {
    // By their middles: the arrow may be turned.
    const double x = statusLabel_->frame().width() / 2 + 80, h = bounds().height();
    // The added 15 and 27.5 are half of the arrow's 30 by 55 size, and the spinner's 10 is half of
    // 20. With a 320 wide label x is 240, so the arrow centres at 255.
    arrowImage_->setCenter({x + 15, h - 65 + 27.5});
    activityView_->setCenter({x + 10, h - 38 + 10});
}

void RukRefreshTableHeaderView::setCurrentDate(const std::string& text) {
    lastUpdatedLabel_->setText(text);
}

// Down is a half turn and up is the identity, both absolute, so repeating a call cannot add up
// rotation. When animated, the transform must be set between begin and commit to be part of the
// animation.
void RukRefreshTableHeaderView::turnArrow(bool down, bool animated) {
    const gfx::AffineTransform t =
        down ? gfx::AffineTransform::rotation(std::numbers::pi) : gfx::AffineTransform::identity();
    if (!animated) {
        arrowImage_->setTransform(t);
        return;
    }
    ui::Animation::beginAnimations(down ? "flipArrow" : "flipArrowBack");
    ui::Animation::setAnimationDuration(kFlipDuration);
    arrowImage_->setTransform(t);
    ui::Animation::commitAnimations();
}

// state_ is assigned only at the end, so the cases can still compare with the state being left. An
// unknown value returns early and changes nothing.
void RukRefreshTableHeaderView::setState(std::int32_t state) {
    switch (state) {
    case Pulling:
        statusLabel_->setText("松开立刻刷新数据...");
        turnArrow(true, true);
        break;
    case Normal:
        if (state_ == Pulling) turnArrow(false, true);
        statusLabel_->setText(frame().y() < 0 ? "下拉可翻到上一页..." : "上拉可翻到下一页...");
        activityView_->stopAnimating();
        arrowImage_->setHidden(false);
        // Loading hides the arrow without straightening it, so a turn left over from Pulling is
        // undone here.
        turnArrow(false, false);
        break;
    case Loading:
        statusLabel_->setText("正在下载数据...");
        activityView_->startAnimating();
        arrowImage_->setHidden(true);
        break;
    default:
        return;
    }
    state_ = state;
}
