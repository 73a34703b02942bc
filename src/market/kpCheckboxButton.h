#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"

// The section-header button of the stock diagnosis page: the item's name
// and, when a total is set, a row of small squares of which the first
// `scoreCount` are orange.
class kpCheckboxButton : public ui::Button {
public:
    static constexpr double kSquareSize = 8;
    static constexpr double kSquareStep = 12;
    // The first square starts this far left of the right edge.
    static constexpr double kSquaresFromRight = 95;

    explicit kpCheckboxButton(const gfx::Rect& frame);

    const std::string& nameStr() const { return nameStr_; }
    // Shown at once when the label exists (else at the first drawing).
    void setNameStr(std::string name);
    // Made on the first drawing; null before.
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    std::int32_t scoreCount() const { return scoreCount_; }
    // Stores only; the caller redraws.
    void setScoreCount(std::int32_t count) { scoreCount_ = count; }
    std::int32_t totolCount() const { return totolCount_; }
    void setTotolCount(std::int32_t count) { totolCount_ = count; }

    // Square i of the row, in the button's coordinates.
    gfx::Rect squareRect(std::int32_t i) const;
    static gfx::Color filledColor() { return gfx::Color::orange(); }
    static gfx::Color emptyColor() { return gfx::Color::darkGray(); }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::string nameStr_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::int32_t scoreCount_ = -1;
    std::int32_t totolCount_ = -1;
};
