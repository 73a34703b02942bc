#pragma once

#include <memory>

#include "shell/kpTextTab.h"

// An icon tab: the item's picture drawn as a mask in the upper two thirds
// (cyan when chosen, white otherwise, with a blue shadow line) and its title
// in the lower third.
class kpDefaultTab : public kpTextTab {
public:
    explicit kpDefaultTab(std::shared_ptr<kpbaseTabItem> item);
    static std::shared_ptr<kpTabBase> initWithTabItem(std::shared_ptr<kpbaseTabItem> item) {
        return std::make_shared<kpDefaultTab>(std::move(item));
    }

    void setSelected(bool selected) override;
    // Only an item that asks for it shows the pressed state.
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    bool itemHighlights() const;
};
