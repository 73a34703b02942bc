#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// Told which title of the bar was touched (before the bar marks it).
class KTUITitleToolBarDelegate {
public:
    virtual ~KTUITitleToolBarDelegate() = default;
    virtual void btnSelected(int index) {}
};

// The sideways-scrolling bar of function titles at the top of the trade
// menus: five two-line title buttons per bar width, the selected one marked,
// snapping to whole buttons after a fling, with yellow arrows at the ends
// that still have titles out of view.
class KTUITitleToolBar : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int kButtonTagBase = 0x1000;
    static constexpr int kSlotsPerWidth = 5;

    explicit KTUITitleToolBar(const gfx::Rect& frame);
    KTUITitleToolBar(const gfx::Rect& frame, std::vector<std::string> titles);
    ~KTUITitleToolBar() override;

    // Replaces the titles and rebuilds the buttons; the first button looks
    // selected (the stored position is kept).
    void resetTitles(const std::vector<std::string>& titles);
    // Scrolls (animated) so that the slot of the position starts the view.
    void scrollToPos(int position);
    // Marks the position's button (nothing when it is already the position).
    void setSelected(int position);
    int selected() const { return selected_; }
    const std::vector<std::string>& title() const { return titles_; }
    void setTitle(const std::vector<std::string>& titles) { resetTitles(titles); }
    KTUITitleToolBarDelegate* delegate() const { return delegate_; }
    void setDelegate(KTUITitleToolBarDelegate* delegate) { delegate_ = delegate; }

    // A touch going down on a title button.
    void btnTouchDown(ui::Button* button);
    // The button of a position (null outside).
    ui::Button* buttonAt(int position) const;
    ui::ScrollView& scrollView() const { return *scroll_; }
    ui::ImageView& leftArrow() const { return *left_; }
    ui::ImageView& rightArrow() const { return *right_; }

    void layoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void updateArrows();

    std::vector<std::string> titles_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<ui::ImageView> strip_;
    std::shared_ptr<ui::View> back_;
    int selected_ = 0;
    KTUITitleToolBarDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::ImageView> left_;
    std::shared_ptr<ui::ImageView> right_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
