#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {
class Button;
}

class KTRichTableView;

// The title row over one table of the query grid: one title per field, laid
// side by side at the grid's column widths, 25 points high. Plain titles are
// labels (the first centred, the others right-aligned); the sortable style
// makes them buttons that cycle a field's sort (2 on the first press, then
// 1 and 2 in turn) and show it as a trailing "↑" (2) or "↓" (1). Title views
// carry the tags 100 + field index.
class KTRichTitleBar : public ui::View {
public:
    static constexpr int kTitleTagBase = 100;
    static constexpr double kHeight = 25;
    // What a column adds to its widest text: the gap between two titles.
    static constexpr double kTitleGap = 10;

    explicit KTRichTitleBar(const gfx::Rect& frame);
    KTRichTitleBar(const gfx::Rect& frame, std::vector<std::string> titles);
    ~KTRichTitleBar() override;

    void setTitles(std::vector<std::string> titles) { setTitles(std::move(titles), barStyle_, tableDelegate_); }
    void setTitles(std::vector<std::string> titles, int style) { setTitles(std::move(titles), style, tableDelegate_); }
    void setTitles(std::vector<std::string> titles, int style, KTRichTableView* delegate);
    // One byte per title (0 left, 1 centre, 2 right); title 0 stays centred
    // in the plain style.
    void setTitleAlignments(const std::vector<std::uint8_t>& alignments);

    // The title's width in bold 16 pt plus 10; 0 past the titles.
    double getTitleWidthWithIndex(int index) const;
    // Lays the titles at these widths; the bar becomes as wide as their sum.
    void reloadTitleBarWithWith(std::vector<double> widths);
    const std::vector<double>& getWidths() const { return widths_; }
    int getFieldCount() const { return int(titles_.size()); }
    const std::vector<std::string>& titles() const { return titles_; }
    int sortIndex() const { return sortIndex_; }
    int sortType() const { return sortType_; }

    // A press on a sortable title (the button's tag names the field).
    void sortWithButton(ui::Button* button);
    // The title without a trailing arrow, then "↑" for 2, "↓" for 1.
    static std::string addSortFlag(const std::string& title, int flag);

    // The title view of a field (null past the titles).
    ui::View* titleView(int index) const;
    // A marker stands on the bar from x on (the grid's "more columns"
    // arrow): the title under it ends where it starts, so its text stays
    // beside the marker. A negative x: no marker.
    void keepTitlesLeftOf(double x);

private:
    void layoutTitles();

    std::vector<std::string> titles_;
    std::vector<double> widths_;
    int sortIndex_ = 0;
    int sortType_ = 0;
    KTRichTableView* tableDelegate_ = nullptr;
    int barStyle_ = 0;
    double markerX_ = -1;
    std::vector<std::shared_ptr<ui::View>> titleViews_;
};
