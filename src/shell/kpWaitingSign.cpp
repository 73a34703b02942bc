/*
 * Keeps at most one box over a view, either a waiting sign or words, and tells the two apart by
 * whether words_ is empty. show and showWords both start with hide, which clears the words and
 * drops the old box. Each then asks for a new box and gives up quietly when none comes.
 */
#include "shell/kpWaitingSign.h"

#include "quote/ZELBaseRequest.h"
#include "ui/ProgressHUD.h"

#include <algorithm>

kpWaitingSign::~kpWaitingSign() {
    hide();
}

void kpWaitingSign::place(ui::View& view, double top) {
    const gfx::Rect b = view.bounds();
    // In a view 480 high with top 44, the box starts 44 down and is 436 high; a top beyond the
    // height gives 0, not a negative height.
    hud_->setFrame({b.x(), b.y() + top, b.width(), std::max(0.0, b.height() - top)});
}

void kpWaitingSign::show(ui::View& view, double top, bool animated) {
    hide();
    hud_ = ui::ProgressHUD::showOver(view, animated);
    if (!hud_) return;
    place(view, top);
    hud_->setDimBackground(true);
    hud_->setOpacity(0.4);
    hud_->setLabelText("");
    hud_->setDetailsLabelText(kWaitingText);
}

void kpWaitingSign::showWords(ui::View& view, const std::string& words, double top) {
    hide();
    hud_ = ui::ProgressHUD::showOver(view, false);
    if (!hud_) return;
    words_ = words;
    place(view, top);
    hud_->setMode(ui::ProgressHUDMode::Text);
    hud_->setOpacity(0.7);
    hud_->setLabelText("");
    hud_->setDetailsLabelText(words_);
    // The screen under the words stays in use.
    hud_->setUserInteractionEnabled(false);
}

void kpWaitingSign::hide() {
    words_.clear();
    if (!hud_) return;
    // hud_ is already null when the box is told to go, so isWaiting and showsWords answer false
    // from here on.
    auto hud = std::move(hud_);
    hud->setDelegate(nullptr);
    hud->hide(false);
    hud->removeFromSuperview();
}

void kpWaitingSign::layout(ui::View& view, double top) {
    // A box that sits in another view is left alone.
    if (!hud_ || hud_->superview() != &view) return;
    place(view, top);
    view.bringSubviewToFront(hud_.get());
}

bool kpWaitingSign::isWaiting() const {
    return hud_ && words_.empty();
}

bool kpWaitingSign::showsWords() const {
    return hud_ && !words_.empty();
}

std::string kpWaitingSign::failureWords(const ZELBaseRequest& request) {
    const auto& response = request.response;
    if (response && response->error && !response->error->empty()) return *response->error;
    return kFailedText;
}
