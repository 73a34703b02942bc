/*
 * Shows a picture and takes it off its parent view, at once or by way of a timer and an animation.
 * The delayed path runs from removeFromSuperview through doFadeOut to fadeoutFinished, which does
 * the removal. Timer and animation both call back into this object, so the destructor cancels
 * both.
 */
#include "market/kpTipView.h"

#include "foundation/RunLoop.h"
#include "gfx/Image.h"
#include "ui/Animation.h"

std::shared_ptr<kpTipView> kpTipView::initWithImageName(const std::string& name) {
    auto tip = ui::View::create<kpTipView>();
    tip->setImageNamed(name);
    const gfx::Size size = tip->image() ? tip->image()->size() : gfx::Size{0, 0};
    tip->setFrame({0, 0, size.width, size.height});
    return tip;
}

kpTipView::~kpTipView() {
    if (waitTimer_) foundation::RunLoop::main().cancel(waitTimer_);
    ui::Animation::cancelAnimationsForOwner(this);
}

void kpTipView::removeFromSuperview(const std::string& animationName, bool immediately) {
    if (immediately) {
        ui::View::removeFromSuperview();
        return;
    }
    animationID_ = animationName;
    // A repeated call during the wait starts it afresh instead of adding a second timer; id 0
    // means none is pending.
    if (waitTimer_) foundation::RunLoop::main().cancel(waitTimer_);
    waitTimer_ = foundation::RunLoop::main().schedule(kWait, [this] {
        waitTimer_ = 0;
        doFadeOut();
    });
}

void kpTipView::doFadeOut() {
    if (beginFade_) return;
    beginFade_ = true;
    ui::Animation::beginAnimations(animationID_);
    ui::Animation::setAnimationDuration(kFade);
    ui::Animation::setAnimationDelegate(this, [this](const std::string& name, bool finished, void*) {
        fadeoutFinished(name, finished);
    });
    setAlpha(0);
    ui::Animation::commitAnimations();
}

void kpTipView::fadeoutFinished(const std::string& animationID, bool) {
    if (animationID == animationID_) ui::View::removeFromSuperview();
}
