#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

// The status view a paged list puts just above its first row (speaking of
// the previous page) or just below its last row (the next page): what
// releasing a drag will do, a spinner while a page loads, and the range of
// rows the neighbouring page holds. It only displays; the list decides when
// to change its state.
class RukRefreshTableHeaderView : public ui::View {
public:
    enum State : std::int32_t { Pulling = 0, Normal = 1, Loading = 2 };

    static constexpr double kFlipDuration = 0.18;

    explicit RukRefreshTableHeaderView(const gfx::Rect& frame);
    ~RukRefreshTableHeaderView() override;

    ui::Label& lastUpdatedLabel() const { return *lastUpdatedLabel_; }
    ui::Label& statusLabel() const { return *statusLabel_; }
    ui::ImageView& arrowImage() const { return *arrowImage_; }
    ui::ActivityIndicatorView& activityView() const { return *activityView_; }
    // The arrow picture chosen at creation.
    const std::string& arrowImageName() const { return arrowName_; }

    std::int32_t state() const { return state_; }
    // Other values are ignored.
    void setState(std::int32_t state);
    // The second line: the range of rows of the neighbouring page.
    void setCurrentDate(const std::string& text);

    // The arrow and the spinner stay 80 right of the hint's middle when the
    // list gives the view another width.
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::string arrowName_;
    std::int32_t state_ = Normal;

    void turnArrow(bool down, bool animated);
};
