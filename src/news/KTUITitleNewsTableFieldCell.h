#pragma once

#include "ui/TableFieldCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The cell of a headline: the headline, the summary below it (as many lines
// as it needs, up to ten), its time under the summary, and the "new" marker
// before the headline.
class KTUITitleNewsTableFieldCell : public ui::TableFieldCell {
public:
    static constexpr double kPlainRowHeight = 52;
    static constexpr double kIndicatorRoom = 20;
    // The most lines of a summary a row shows (the rest is cut with "…"),
    // and the most of a summary they show, on a screen of either
    // orientation: what a headline keeps of its summary.
    static constexpr int kSummaryLines = 10;
    static std::size_t summaryShownBytes();

    KTUITitleNewsTableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier);
    ~KTUITitleNewsTableFieldCell() override;

    // The summary's height within the screen width less 54, plus 52; the
    // field keeps the measured size for the layout.
    static double rowHeightForObject(ui::TableView& tableView, const ui::TableItem& object);

    void setObject(std::shared_ptr<ui::TableItem> object) override;
    void layoutSubviews() override;

    ui::ImageView& iconNew() const { return *iconNew_; }
    ui::Label& titleLabel() const { return *title_; }
    ui::Label& summaryLabel() const { return *text_; }
    ui::Label& timeLabel() const { return *time_; }

private:
    std::shared_ptr<ui::ImageView> iconNew_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> text_;
    std::shared_ptr<ui::Label> time_;
};
