#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/kpTabView.h"
#include "ui/Button.h"

// The pop-up menu of the main tab bar: titled pages of icon tabs with a row
// of page buttons on top, 180 points high.
class kpPageTabView : public kpTabView {
public:
    static constexpr double kHeight = 180;
    // Top of the grid, below the page buttons.
    static constexpr double kGridTop = 40;

    kpPageTabView();
    explicit kpPageTabView(const gfx::Rect& frame);
    ~kpPageTabView() override;

    const std::vector<std::vector<std::shared_ptr<kpbaseTabItem>>>& tabGroup_arry() const {
        return tabGroups_;
    }
    const std::vector<std::string>& title_array() const { return titles_; }
    const std::vector<std::shared_ptr<ui::Button>>& button_array() const { return buttons_; }
    std::int32_t nCurrentPage() const { return currentPage_; }

    void addPage(const std::string& title, std::vector<std::shared_ptr<kpbaseTabItem>> tabs);
    // Slides up inside view, below upView (brought to the front).
    void show(bool animated, ui::View* view, ui::View* upView);
    void pageTouchDown(ui::Button* button);

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    double gridTop() const override { return kGridTop; }

private:
    std::vector<std::vector<std::shared_ptr<kpbaseTabItem>>> tabGroups_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::int32_t currentPage_ = 0;

    void setPageItems();
};
