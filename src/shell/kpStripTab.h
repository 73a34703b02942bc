#pragma once

#include <memory>

#include "shell/kpTextTab.h"

// A tab of a tab strip: bold 14-point title, white; when selected the title
// turns dark yellow over a white rounded button picture.
class kpStripTab : public kpTextTab {
public:
    explicit kpStripTab(std::shared_ptr<kpbaseTabItem> item);
    static std::shared_ptr<kpTabBase> initWithTabItem(std::shared_ptr<kpbaseTabItem> item) {
        return std::make_shared<kpStripTab>(std::move(item));
    }

    // The selected title's colour.
    static gfx::Color darkYellow() { return gfx::Color::rgb255(153, 110, 0); }

    void setSelected(bool selected) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    gfx::Color titleColor(bool selected) const override;
};
