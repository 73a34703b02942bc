#pragma once

#include <optional>
#include <string>

#include "gfx/Geometry.h"

// One research report on a stock, as the research list of the stock page
// shows it: the list reply fills the header fields; the report text comes
// later, on the first tap.
class StockResearchRecord {
public:
    std::optional<std::string> rid;     // "id"
    std::optional<std::string> title;   // "title" (what its row shows of it: titleShownBytes)
    std::optional<std::string> date;    // "Date"
    std::optional<std::string> sum;     // "sum" (kept, not shown)
    std::optional<std::string> level;   // "pj"
    std::optional<std::string> source;  // "pjjg"
    std::optional<std::string> content; // "Content" of the text reply

    // The row height: the title wrapped by characters in bold 15 within two
    // thirds of the screen less the label margins, kTitleLines at the most,
    // plus room for the date line. Cached for the screen's width: turning
    // the phone measures anew.
    double calcHeight();
    static constexpr int kTitleLines = 10;
    // The most of a title a row shows, on a screen of either orientation.
    static std::size_t titleShownBytes();
    // That height for a title on a screen of the width, with the width the
    // title wraps in (the title's own height is the result less 30).
    static double heightFor(const std::optional<std::string>& title, double screenWidth, double* wrapWidth = nullptr);
    double cellHeight() const { return cellHeight_; }
    gfx::Size textSize() const { return textSize_; }

    // 15 the level, 16 the source; any other column id has no text.
    std::optional<std::string> valToText(int id) const;

private:
    gfx::Size textSize_;
    double cellHeight_ = 0;
    double measuredScreenWidth_ = 0; // the screen width cellHeight_ is for
};
