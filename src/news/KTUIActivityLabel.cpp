/*
 * Puts a bold label over a view and removes it, with a flag that makes repeated calls do nothing.
 */
#include "news/KTUIActivityLabel.h"

KTUIActivityLabel::KTUIActivityLabel(const gfx::Rect& frame, ui::ActivityLabelStyle style, std::string text)
    : ui::ActivityLabel(frame, style, std::move(text)) {
    setFont(gfx::Font::boldSystem(14));
    sizeToFit();
    // sizeToFit can change the frame, so the caller's is put back.
    setFrame(frame);
    setTag(kTag);
}

KTUIActivityLabel::~KTUIActivityLabel() {
    Hide();
}

void KTUIActivityLabel::Show(ui::View& view) {
    if (bShow_) return;
    view.addSubview(shared_from_this());
    bShow_ = true;
}

void KTUIActivityLabel::Hide() {
    if (!bShow_) return;
    bShow_ = false;
    if (superview()) removeFromSuperview();
}
