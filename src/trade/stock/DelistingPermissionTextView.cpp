/*
 * Lays out an agreement whose text is handed over directly: a title line above a scrolling,
 * read-only text, both over the buttons built by the base class.
 */
#include "trade/stock/DelistingPermissionTextView.h"

#include "ui/Label.h"
#include "ui/TextView.h"

DelistingPermissionTextView::DelistingPermissionTextView(const gfx::Rect& frame)
    : DelistingPermissionBaseView(frame, "我接受") {
    const double w = frame.width();
    const double h = frame.height();
    titleLabel_ = ui::View::create<ui::Label>(gfx::Rect{10, 10, w - 20, 30});
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(gfx::Font::boldSystem(22));
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    // One line of 30 points: a long title shrinks rather than being cut.
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumFontSize(14);
    addSubview(titleLabel_);
    // Ends at h - 40, five points above the buttons, which start at h - 35. At a height of 400 the
    // text runs from 50 to 360 and the buttons begin at 365.
    contentTextView_ = ui::View::create<ui::TextView>(gfx::Rect{10, 50, w - 20, h - 90});
    contentTextView_->setFont(gfx::Font::boldSystem(15));
    contentTextView_->setTextColor(gfx::Color::whiteColor());
    contentTextView_->setBackgroundColor(gfx::Color::black());
    // The customer may read the agreement but not alter it.
    contentTextView_->setEditable(false);
    contentTextView_->layer().setCornerRadius(6);
    contentTextView_->layer().setBorderWidth(2);
    contentTextView_->layer().setBorderColor(gfx::Color::gray());
    addSubview(contentTextView_);
}

void DelistingPermissionTextView::setTitle(const std::optional<std::string>& title,
                                           const std::optional<std::string>& content) {
    // Each part is set on its own; one that is absent leaves what its view already shows.
    if (title) titleLabel_->setText(*title);
    if (content) contentTextView_->setText(*content);
}
