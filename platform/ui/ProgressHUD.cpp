/*
 * Covers a view with a waiting box and takes it from show to hide on the main run loop. Setters
 * store a value and ask for layout or drawing; layoutSubviews works out box_ and the label frames,
 * and drawRect paints from these, so layout has to run first. timer_ is one slot shared by a
 * delayed hide and the report that ends an animated hide. A background task finds its way back
 * through a shared TaskState, not through a bare pointer to the overlay.
 */
#include "ui/ProgressHUD.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "foundation/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"

namespace ui {

namespace {
constexpr double kPad = 20;
constexpr double kMinBox = 110;
} // namespace

// Shared with the background thread: the overlay may go away first.
struct ProgressHUD::TaskState {
    std::atomic<bool> running{true};
    // Weak, so a long task does not keep a discarded overlay alive; set before the thread starts
    // and only read after that.
    std::weak_ptr<View> owner;
};

ProgressHUD::ProgressHUD(const View& view) : View(view.bounds()) {
    init();
}

ProgressHUD::ProgressHUD(const gfx::Rect& frame) : View(frame) {
    init();
}

ProgressHUD::~ProgressHUD() {
    // The scheduled callbacks hold a bare this, so none may stay pending once the overlay is gone.
    cancelTimer();
}

void ProgressHUD::init() {
    setOpaque(false);
    setHidden(true);
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    spinner_ = View::create<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setHidesWhenStopped(false);
    label_ = View::create<Label>();
    label_->setFont(gfx::Font::boldSystem(16));
    label_->setTextColor(gfx::Color::whiteColor());
    label_->setBackgroundColor(std::nullopt);
    label_->setTextAlignment(TextAlignment::Center);
    details_ = View::create<Label>();
    details_->setFont(gfx::Font::boldSystem(12));
    details_->setTextColor(gfx::Color::whiteColor());
    details_->setBackgroundColor(std::nullopt);
    details_->setTextAlignment(TextAlignment::Center);
    details_->setNumberOfLines(0);
    details_->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(spinner_);
    addSubview(label_);
    addSubview(details_);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showOver(View& view, bool animated) {
    auto hud = View::create<ProgressHUD>(view);
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

void ProgressHUD::setLabelText(std::string text) {
    labelText_ = std::move(text);
    label_->setText(labelText_);
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
    detailsText_ = std::move(text);
    details_->setText(detailsText_);
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setProgress(double progress) {
    // std::clamp would hand a NaN straight back, and it would reach the arc's end angle; the old
    // progress stays instead.
    if (!std::isfinite(progress)) return;
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) addSubview(customView_);
    setNeedsLayout();
}

void ProgressHUD::setOpacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressHUD::setColor(std::optional<gfx::Color> color) {
    color_ = color;
    setNeedsDisplay();
}

void ProgressHUD::setDimBackground(bool on) {
    dimBackground_ = on;
    setNeedsDisplay();
}

void ProgressHUD::cancelTimer() {
    // 0 means nothing is scheduled; the callbacks zero timer_ as they fire, so a spent id is not
    // cancelled.
    if (timer_ == 0) return;
    foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void ProgressHUD::show(bool) {
    // Also drops a report still waiting from an animated hide: shown again within 0.3 seconds, the
    // delegate is not told of that hide.
    cancelTimer();
    showing_ = true;
    setHidden(false);
    if (auto* s = superview()) s->bringSubviewToFront(this);
    if (mode_ == ProgressHUDMode::Indeterminate) spinner_->startAnimating();
    setNeedsLayout();
}

void ProgressHUD::hide(bool animated) {
    // A second hide during the animated wait ends here, so it neither restarts the wait nor
    // reports twice.
    if (!showing_) return;
    cancelTimer();
    showing_ = false;
    spinner_->stopAnimating();
    setHidden(true);
    if (!animated) {
        done();
        return;
    }
    timer_ = foundation::RunLoop::main().schedule(kAnimationDuration, [this] {
        timer_ = 0;
        done();
    });
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    cancelTimer();
    timer_ = foundation::RunLoop::main().schedule(std::max(0.0, afterDelay), [this, animated] {
        // The slot is freed first because hide() may fill it again: hide(true, 2) hides after 2
        // seconds and reports after about 2.3.
        timer_ = 0;
        hide(animated);
    });
}

void ProgressHUD::done() {
    // The delegate may drop the overlay: keep it alive for the call.
    auto self = sharedFromThis();
    if (removeOnHide_) removeFromSuperview();
    if (delegate_) delegate_->hudWasHidden(*this);
}

bool ProgressHUD::isTaskInProgress() const {
    return task_ && task_->running.load();
}

void ProgressHUD::showWhileExecuting(std::function<void()> task, bool animated) {
    if (!task || isTaskInProgress()) return;
    auto state = std::make_shared<TaskState>();
    state->owner = sharedFromThis();
    task_ = state;
    show(animated);
    // An exception that leaves task would end the program, as in any std::thread.
    std::thread([state, task = std::move(task), animated] {
        task();
        state->running = false;
        foundation::RunLoop::main().post([state, animated] {
            auto owner = state->owner.lock();
            auto* hud = static_cast<ProgressHUD*>(owner.get());
            // Once running is false a new task can start before this callback runs; task_ then
            // holds another state, and the old callback must not hide the overlay over the new
            // task.
            if (!hud || hud->task_ != state) return;
            hud->task_.reset();
            hud->hide(animated);
        });
    }).detach();
}

void ProgressHUD::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double inner = std::min(b.width() - 4 * kPad, 240.0);
    View* icon = nullptr;
    if (mode_ == ProgressHUDMode::CustomView) icon = customView_.get();
    if (mode_ == ProgressHUDMode::Indeterminate) icon = spinner_.get();
    spinner_->setHidden(mode_ != ProgressHUDMode::Indeterminate);
    if (customView_) customView_->setHidden(mode_ != ProgressHUDMode::CustomView);
    // The determinate ring is drawn, not a subview, so its space is reserved here; Text mode has
    // no icon.
    const gfx::Size iconSize = mode_ == ProgressHUDMode::Determinate ? gfx::Size{37, 37}
                               : icon                                ? icon->frame().size
                                                                     : gfx::Size{};
    const gfx::Size labelSize = labelText_.empty() ? gfx::Size{} : label_->sizeThatFits({inner, 0});
    const gfx::Size detailSize = detailsText_.empty() ? gfx::Size{} : details_->sizeThatFits({inner, 0});
    double w =
        std::max({iconSize.width, std::min(inner, labelSize.width), std::min(inner, detailSize.width)}) +
        2 * kPad;
    double h = iconSize.height + labelSize.height + detailSize.height + 2 * kPad;
    if (!labelText_.empty()) h += 4;
    if (!detailsText_.empty()) h += 4;
    w = std::max(w, kMinBox);
    h = std::max(h, kMinBox);
    box_ = {std::round(b.midX() - w / 2), std::round(b.midY() - h / 2), w, h};
    // With a 37-high icon, a 20-high label and no details, h is 101, raised to 110; y starts 32.5
    // above the middle, 22.5 below the box's top. The 8 counts both gaps of 4, even when a text is
    // empty.
    double y = box_.midY() - (iconSize.height + labelSize.height + detailSize.height + 8) / 2;
    if (icon) icon->setFrame({box_.midX() - iconSize.width / 2, y, iconSize.width, iconSize.height});
    y += iconSize.height + 4;
    label_->setFrame({box_.x() + kPad / 2, y, box_.width() - kPad, labelSize.height});
    y += labelSize.height + 4;
    details_->setFrame({box_.x() + kPad / 2, y, box_.width() - kPad, detailSize.height});
}

void ProgressHUD::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    if (dimBackground_) {
        ctx.setFillColor(gfx::Color::black().withAlpha(0.5));
        ctx.fillRect(b);
    }
    // A colour set by the caller replaces opacity_ too, which only affects the default black.
    const gfx::Color c = color_.value_or(gfx::Color::black().withAlpha(opacity_));
    ctx.setFillColor(c);
    ctx.beginPath();
    ctx.addRoundedRect(box_, 10);
    ctx.fillPath();
    if (mode_ == ProgressHUDMode::Determinate) {
        // 41 is the ring's 37 plus the gap of 4 above the label, so the ring falls in the space
        // layoutSubviews kept for it.
        const gfx::Rect ring{box_.midX() - 18.5, label_->frame().minY() - 41, 37, 37};
        ctx.setStrokeColor(gfx::Color::whiteColor());
        ctx.setLineWidth(2);
        ctx.strokeEllipseInRect(ring.insetBy(1, 1));
        if (progress_ > 0) {
            ctx.setFillColor(gfx::Color::whiteColor());
            ctx.beginPath();
            ctx.moveTo(ring.midX(), ring.midY());
            // The wedge starts a quarter turn before angle 0, at the top: progress 0.25 ends at
            // angle 0, pointing right, and 1 completes the circle.
            ctx.addArc(ring.midX(), ring.midY(), 15, -1.5707963, -1.5707963 + progress_ * 6.2831853, true);
            ctx.closePath();
            ctx.fillPath();
        }
    }
}

std::string ProgressHUD::displayedText() const {
    return {};
}

} // namespace ui
