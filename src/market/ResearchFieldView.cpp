/*
 * Shows a research record's source above its level as two centred lines. setRecord fills the
 * labels and picks the level's colour, then asks for layout, which centres the pair vertically
 * from the measured text height.
 */
#include "market/ResearchFieldView.h"

#include "gfx/Text.h"

ResearchFieldView::ResearchFieldView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    for (auto* label : {&level_, &source_}) {
        *label = ui::View::create<ui::Label>();
        (*label)->setFont(gfx::Font::boldSystem(16));
        (*label)->setTextColor(gfx::Color::whiteColor());
        (*label)->setTextAlignment(ui::TextAlignment::Center);
        (*label)->setBackgroundColor(gfx::Color::clear());
        addSubview(*label);
    }
}

// Matches the whole string exactly; an empty level, as from a missing record, falls through to
// white.
gfx::Color ResearchFieldView::levelColor(const std::string& level) {
    if (level == "买入") return gfx::Color::red();
    if (level == "卖出") return gfx::Color::green();
    if (level == "增持") return gfx::Color::yellow();
    if (level == "推荐") return gfx::Color::white(192 / 255.0);
    return gfx::Color::whiteColor();
}

void ResearchFieldView::setRecord(std::shared_ptr<StockResearchRecord> record) {
    // Compares pointers, not contents: a record changed in place and set again does not refresh
    // the labels.
    if (record == record_) return;
    record_ = std::move(record);
    const std::string level = record_ ? record_->level.value_or("") : "";
    source_->setText(record_ ? record_->source.value_or("") : "");
    level_->setText(level);
    level_->setTextColor(levelColor(level));
    setNeedsLayout();
}

void ResearchFieldView::layoutSubviews() {
    const gfx::Font font = gfx::Font::boldSystem(16);
    const double a = gfx::measureText(level_->text(), font, 1e6, gfx::LineBreak::CharWrap).height;
    const double w = bounds().width(), h = bounds().height();
    // Both lines use the height a, since they share one font. With h = 60 and a = 20 the source
    // starts at 8 and the level at 32, leaving 4 between them and 8 at either edge.
    source_->setFrame({0, (h - 2 * a - 4) / 2, w, a});
    level_->setFrame({0, (h - 2 * a - 4) / 2 + a + 4, w, a});
}
