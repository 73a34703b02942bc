/*
 * Shows a research record's wrapped title with its date near the bottom edge; setRecord fills the
 * labels and layoutSubviews places them from the current bounds.
 */
#include "market/ResearchTitleView.h"

ResearchTitleView::ResearchTitleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    time_ = ui::View::create<ui::Label>();
    time_->setFont(gfx::Font::boldSystem(13));
    time_->setTextColor(gfx::Color::white(160 / 255.0));
    time_->setTextAlignment(ui::TextAlignment::Left);
    time_->setBackgroundColor(gfx::Color::clear());
    title_ = ui::View::create<ui::Label>();
    title_->setFont(gfx::Font::boldSystem(15));
    title_->setTextColor(gfx::Color::whiteColor());
    title_->setLineBreakMode(ui::LineBreakMode::CharacterWrap);
    title_->setNumberOfLines(StockResearchRecord::kTitleLines);
    title_->setBackgroundColor(gfx::Color::clear());
    addSubview(title_);
    addSubview(time_);
}

// Setting the same pointer again does nothing, even if the record's contents have changed. A null
// record or a missing field blanks the label, so a reused view keeps no text from its former row.
void ResearchTitleView::setRecord(std::shared_ptr<StockResearchRecord> record) {
    if (record == record_) return;
    record_ = std::move(record);
    title_->setText(record_ ? record_->title.value_or("") : "");
    time_->setText(record_ ? record_->date.value_or("") : "");
}

void ResearchTitleView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    title_->setFrame({6, 4, w - 12, h - 22});
    // Hangs from the bottom edge whatever the title's length: at h = 60 the date spans 34 to 56.
    time_->setFrame({6, h - 26, w - 12, 22});
}
