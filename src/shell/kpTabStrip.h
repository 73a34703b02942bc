#pragma once

#include <memory>
#include <string>

#include "shell/kpMenuBar.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

// A scrolling strip of text tabs between a left and a right arrow; the
// arrows page the strip and show only when the tabs do not fit.
class kpTabStrip : public kpMenuBar {
public:
    static constexpr double kArrowSize = 20;
    static constexpr double kTabGap = 10;

    kpTabStrip();
    explicit kpTabStrip(const gfx::Rect& frame);
    ~kpTabStrip() override;

    ui::ScrollView* scrollView() const { return scrollView_.get(); }
    ui::Button* overflowLeft() const { return overflowLeft_.get(); }
    ui::Button* overflowRight() const { return overflowRight_.get(); }
    gfx::Size tabSize() const { return tabSize_; }
    void setTabSize(gfx::Size size) { tabSize_ = size; }
    const std::string& bgImage() const { return bgImage_; }
    void setBgImage(std::string name);

    // The selected control, or null.
    kpTabBase* selectTab() const;
    void setSelectedIndex(std::uint32_t index) override;
    void nextPage();
    void prePage();

    kpTabClass tabClassForItem(const kpbaseTabItem& item) const override;
    void addTab(std::shared_ptr<kpTabBase> tab) override;
    void reloadData() override;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> overflowLeft_;
    std::shared_ptr<ui::Button> overflowRight_;
    gfx::Size tabSize_{70, 22};
    std::string bgImage_ = "tabstrip_bg.png";

    void init();
};
