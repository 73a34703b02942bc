#pragma once

#include "ui/TableFieldCell.h"

#include <cstdint>
#include <memory>

namespace ui {
class ActivityIndicatorView;
class Label;
class StyledLabel;
} // namespace ui

// The cell of a news column's row: the centred name, a spinner while the
// column loads and a badge with its unread count right after the name.
class KTUIMainTitleTableFieldCell : public ui::TableFieldCell {
public:
    static constexpr double kRowHeight = 48;

    KTUIMainTitleTableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier);
    ~KTUIMainTitleTableFieldCell() override;

    static double rowHeightForObject(ui::TableView&, const ui::TableItem&) { return kRowHeight; }

    void setObject(std::shared_ptr<ui::TableItem> object) override;
    void layoutSubviews() override;

    bool animating() const { return animating_; }
    void setAnimating(bool on);
    std::int32_t badgeNumber() const { return badgeNumber_; }
    // 0 hides the badge; above 99 shows "99+".
    void setBadgeNumber(std::int32_t n);

    ui::Label& label() const { return *label_; }
    ui::StyledLabel* badge() const { return ttBadge_.get(); }
    ui::ActivityIndicatorView* spinner() const { return spinnerView_.get(); }

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ActivityIndicatorView> spinnerView_;
    bool animating_ = false;
    std::shared_ptr<ui::StyledLabel> ttBadge_;
    std::int32_t badgeNumber_ = 0;
};
