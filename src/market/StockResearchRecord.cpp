/*
 * Derives a report's row height by measuring its title wrapped at a share of the screen's width.
 * calcHeight keeps the result together with the width it was measured for, while heightFor
 * measures without needing a record.
 */
#include "market/StockResearchRecord.h"

#include <algorithm>

#include "gfx/Font.h"
#include "gfx/Text.h"
#include "ui/Screen.h"

double StockResearchRecord::calcHeight() {
    const double screenWidth = ui::Screen::mainScreen().applicationFrame().width();
    // heightFor adds 30 to the title's height, so 0 stands for not measured yet. The title must be
    // set before the first call, as a later change does not measure anew.
    if (cellHeight_ != 0 && screenWidth == measuredScreenWidth_) return cellHeight_;
    measuredScreenWidth_ = screenWidth;
    double width = 0;
    cellHeight_ = heightFor(title, screenWidth, &width);
    textSize_ = {width, cellHeight_ - 22 - 8};
    return cellHeight_;
}

namespace {

// A screen 320 wide gives 320 / 3 * 2 - 12, about 201.
double titleWidth(double screenWidth) {
    return screenWidth / 3 * 2 - 12;
}

} // namespace

std::size_t StockResearchRecord::titleShownBytes() {
    const gfx::Rect screen = ui::Screen::mainScreen().bounds();
    // The longer side gives the wider wrap, so the limit holds after a turn.
    return gfx::mostShownBytes(gfx::Font::boldSystem(15), titleWidth(std::max(screen.width(), screen.height())),
                               kTitleLines);
}

double StockResearchRecord::heightFor(const std::optional<std::string>& title, double screenWidth,
                                      double* wrapWidth) {
    const double width = titleWidth(screenWidth);
    if (wrapWidth) *wrapWidth = width;
    double height = 0;
    if (title && !title->empty())
        height = gfx::measureText(*title, gfx::Font::boldSystem(15), width, gfx::LineBreak::CharWrap, kTitleLines)
                     .height;
    return height + 22 + 8;
}

std::optional<std::string> StockResearchRecord::valToText(int id) const {
    if (id == 15) return level;
    if (id == 16) return source;
    return std::nullopt;
}
