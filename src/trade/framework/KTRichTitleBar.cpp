/*
 * Lays out a row of column titles over a table, as plain labels for style 0 and as tappable
 * buttons for other styles. Titles and column widths arrive separately: setTitles builds or reuses
 * one view per title, and reloadTitleBarWithWith stores the widths, resizes the bar to their sum
 * and places the views. A tap goes through sortWithButton, which turns the button's tag back into
 * a column, tells the table and then redraws the arrows. The sorted column and its direction
 * outlast a refill, so setTitles puts the arrow back on the new text.
 */
#include "trade/framework/KTRichTitleBar.h"

#include <algorithm>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/KTRichTableView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

const gfx::Font& titleFont() {
    static const gfx::Font font = gfx::Font::boldSystem(16);
    return font;
}

// Bytes other than 0 and 1 all mean right, so an unexpected value still gives a valid alignment.
ui::TextAlignment alignmentOf(std::uint8_t byte) {
    switch (byte) {
    case 0:
        return ui::TextAlignment::Left;
    case 1:
        return ui::TextAlignment::Center;
    default:
        return ui::TextAlignment::Right;
    }
}

ui::ContentHorizontalAlignment contentAlignmentOf(std::uint8_t byte) {
    switch (byte) {
    case 0:
        return ui::ContentHorizontalAlignment::Left;
    case 1:
        return ui::ContentHorizontalAlignment::Center;
    default:
        return ui::ContentHorizontalAlignment::Right;
    }
}

constexpr const char* kUp = "↑";
constexpr const char* kDown = "↓";

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: with a tail longer than the text the unsigned subtraction
    // would wrap and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

KTRichTitleBar::KTRichTitleBar(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundPattern(gfx::Image::named("gridtitlebg_center.png"));
}

KTRichTitleBar::KTRichTitleBar(const gfx::Rect& frame, std::vector<std::string> titles) : KTRichTitleBar(frame) {
    setTitles(std::move(titles));
}

KTRichTitleBar::~KTRichTitleBar() {
    // The buttons are shared and hold this bar as their target, so the link is cut before the bar
    // goes; a button that outlived it would otherwise call into a destroyed object.
    for (const auto& view : titleViews_)
        if (auto* button = dynamic_cast<ui::Button*>(view.get())) button->removeTarget(this);
}

void KTRichTitleBar::setTitles(std::vector<std::string> titles, int style, KTRichTableView* delegate) {
    tableDelegate_ = delegate;
    const bool styleChanged = style != barStyle_;
    barStyle_ = style;
    titles_ = std::move(titles);
    // Fewer titles than before: the surplus views go; a change of style
    // makes every view anew.
    const std::size_t keep = styleChanged ? 0 : std::min(titleViews_.size(), titles_.size());
    // Resizing the vector drops just the bar's own pointers, so surplus views must leave the
    // superview first or they would stay on screen.
    for (std::size_t i = keep; i < titleViews_.size(); ++i) titleViews_[i]->removeFromSuperview();
    titleViews_.resize(keep);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // The tag carries the column number to sortWithButton. A reused view keeps its place in
        // the vector, so its tag stays right.
        const int tag = kTitleTagBase + int(i);
        if (i >= titleViews_.size()) {
            std::shared_ptr<ui::View> view;
            if (barStyle_ == 0) {
                auto label = ui::View::create<ui::Label>();
                label->setBackgroundColor(gfx::Color::clear());
                label->setFont(titleFont());
                label->setTextColor(gfx::Color::whiteColor());
                label->setTextAlignment(i == 0 ? ui::TextAlignment::Center : ui::TextAlignment::Right);
                label->setAdjustsFontSizeToFitWidth(true);
                label->setMinimumFontSize(10);
                view = label;
            } else {
                auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
                button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
                button->titleLabel().setFont(titleFont());
                button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
                button->addTarget(this, &KTRichTitleBar::sortWithButton, ui::ControlEvents::TouchUpInside);
                view = button;
            }
            view->setTag(tag);
            addSubview(view);
            titleViews_.push_back(view);
        }
        auto& view = *titleViews_[i];
        std::string text = titles_[i];
        // titles_ keeps the text as given; the arrow goes on this copy alone, so
        // getTitleWidthWithIndex measures the same width whether or not the column is sorted.
        if (barStyle_ != 0 && int(i) == sortIndex_ && sortType_ != 0) text = addSortFlag(text, sortType_);
        if (auto* label = dynamic_cast<ui::Label*>(&view)) {
            label->setText(text);
        } else if (auto* button = dynamic_cast<ui::Button*>(&view)) {
            button->setTitle(text, ui::ControlState::Normal);
            button->setTitle(text, ui::ControlState::Highlighted);
        }
    }
    layoutTitles();
}

void KTRichTitleBar::setTitleAlignments(const std::vector<std::uint8_t>& alignments) {
    for (std::size_t i = 0; i < titleViews_.size() && i < alignments.size(); ++i) {
        // The first label stays centred whatever its byte says, while a first button follows its
        // byte.
        if (auto* label = dynamic_cast<ui::Label*>(titleViews_[i].get()))
            label->setTextAlignment(i == 0 ? ui::TextAlignment::Center : alignmentOf(alignments[i]));
        else if (auto* button = dynamic_cast<ui::Button*>(titleViews_[i].get()))
            button->setContentHorizontalAlignment(contentAlignmentOf(alignments[i]));
    }
}

double KTRichTitleBar::getTitleWidthWithIndex(int index) const {
    if (index < 0 || index >= int(titles_.size())) return 0;
    return gfx::measureText(titles_[std::size_t(index)], titleFont()).width + kTitleGap;
}

void KTRichTitleBar::reloadTitleBarWithWith(std::vector<double> widths) {
    widths_ = std::move(widths);
    double total = 0;
    for (double w : widths_) total += w;
    gfx::Rect f = frame();
    setFrame({f.x(), f.y(), total, f.height()});
    layoutTitles();
}

void KTRichTitleBar::layoutTitles() {
    double x = 0;
    for (std::size_t i = 0; i < titleViews_.size(); ++i) {
        // A title without a width gets zero and is not visible until reloadTitleBarWithWith
        // supplies one.
        const double w = i < widths_.size() ? widths_[i] : 0;
        // True just for the title the marker cuts through; a negative marker turns this off. With
        // the marker at 100, a column from 80 to 140 is cut to end at 100, while one ending
        // exactly at 100 keeps its full frame.
        const bool underMarker = markerX_ >= 0 && x < markerX_ && x + w > markerX_;
        // A title cut short by the marker keeps its column's gap before
        // it, so that, shrunk to fit, it does not run into its neighbour.
        if (underMarker)
            titleViews_[i]->setFrame({x + kTitleGap, 0, std::max(0.0, markerX_ - x - kTitleGap), kHeight});
        else
            titleViews_[i]->setFrame({x, 0, w, kHeight});
        // Advances by the full column width even after a cut, so later titles stay over their
        // columns.
        x += w;
    }
}

void KTRichTitleBar::keepTitlesLeftOf(double x) {
    if (x == markerX_) return;
    markerX_ = x;
    layoutTitles();
}

ui::View* KTRichTitleBar::titleView(int index) const {
    if (index < 0 || index >= int(titleViews_.size())) return nullptr;
    return titleViews_[std::size_t(index)].get();
}

std::string KTRichTitleBar::addSortFlag(const std::string& title, int flag) {
    // An old arrow is stripped first so that arrows never pile up: "Price↑" with flag 1 becomes
    // "Price↓", and with flag 0 "Price". Sizes are in bytes, as an arrow takes several in UTF-8.
    std::string bare = title;
    if (endsWith(bare, kUp)) bare.resize(bare.size() - std::string(kUp).size());
    else if (endsWith(bare, kDown)) bare.resize(bare.size() - std::string(kDown).size());
    if (flag == 2) return bare + kUp;
    if (flag == 1) return bare + kDown;
    return bare;
}

void KTRichTitleBar::sortWithButton(ui::Button* button) {
    if (!button || !tableDelegate_) return;
    const int index = button->tag() - kTitleTagBase;
    if (index < 0 || index >= int(titles_.size())) return;
    // titleView checks the range before titles_ is indexed, so a field that has no button is
    // passed over.
    auto retitle = [this](int field, int flag) {
        if (auto* b = dynamic_cast<ui::Button*>(titleView(field))) {
            const std::string text = addSortFlag(titles_[std::size_t(field)], flag);
            b->setTitle(text, ui::ControlState::Normal);
            b->setTitle(text, ui::ControlState::Highlighted);
        }
    };
    if (index == sortIndex_) {
        // Repeated taps on one column alternate between 2 (up arrow) and 1 (down arrow); a newly
        // chosen column starts at 2.
        sortType_ = sortType_ == 2 ? 1 : 2;
        tableDelegate_->sortByIndex(index, sortType_);
        retitle(index, sortType_);
    } else {
        sortType_ = 2;
        tableDelegate_->sortByIndex(index, sortType_);
        // sortIndex_ must still name the previous column here, so that its arrow is removed before
        // the index moves on.
        retitle(sortIndex_, 0);
        sortIndex_ = index;
        retitle(index, sortType_);
    }
}
