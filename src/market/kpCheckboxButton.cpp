/*
 * Draws a row of score squares on top of the button's own drawing and leaves the name to a label
 * that is made at the first drawing.
 */
#include "market/kpCheckboxButton.h"

#include "shell/DrawingFunctions.h"

kpCheckboxButton::kpCheckboxButton(const gfx::Rect& frame) : ui::Button(frame) {}

void kpCheckboxButton::setNameStr(std::string name) {
    nameStr_ = std::move(name);
    if (nameLabel_) nameLabel_->setText(nameStr_);
    setNeedsDisplay();
}

gfx::Rect kpCheckboxButton::squareRect(std::int32_t i) const {
    // At a width of 300 the first square starts at 205, and square 2 covers 229 to 237. Eight
    // squares fit before the right edge.
    const double x0 = bounds().width() - kSquaresFromRight;
    return {x0 + i * kSquareStep, bounds().y() + 8, kSquareSize, kSquareSize};
}

void kpCheckboxButton::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    ui::Button::drawRect(context, rect);
    const gfx::Rect b = bounds();
    if (!nameLabel_) {
        // Made while drawing: it joins the tree and is painted from the next
        // pass on.
        nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{b.x(), b.y(), 120, 20});
        nameLabel_->setText(nameStr_);
        nameLabel_->setNumberOfLines(1);
        nameLabel_->setTextColor(gfx::Color::black());
        nameLabel_->setFont(gfx::Font::system(13));
        nameLabel_->setBackgroundColor(gfx::Color::clear());
        nameLabel_->setOpaque(false);
        addSubview(nameLabel_);
    }
    // A total of 0, or the initial -1, draws no squares. A score of 3 out of 5 fills squares 0 to
    // 2.
    if (totolCount_ < 1) return;
    for (std::int32_t i = 0; i < totolCount_; ++i) {
        const gfx::Rect r = squareRect(i);
        FillRectBetween(context, std::int32_t(r.minX()), std::int32_t(r.minY()), std::int32_t(r.maxX()),
                        std::int32_t(r.maxY()), i < scoreCount_ ? filledColor() : emptyColor());
    }
}
