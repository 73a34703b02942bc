#pragma once

#include <memory>

#include "shell/kpTabBase.h"
#include "ui/Label.h"

// A tab that shows its item's title over the whole control: white, bold 18
// points (shrinking to 7 to fit), cyan when selected.
class kpTextTab : public kpTabBase {
public:
    explicit kpTextTab(std::shared_ptr<kpbaseTabItem> item);
    static std::shared_ptr<kpTabBase> initWithTabItem(std::shared_ptr<kpbaseTabItem> item) {
        return std::make_shared<kpTextTab>(std::move(item));
    }

    // Null when the item has no title.
    ui::Label* titleLabel() const { return titleLabel_.get(); }

    void setSelected(bool selected) override;
    void layoutSubviews() override;

protected:
    std::shared_ptr<ui::Label> titleLabel_;
    // The title's colour in each state.
    virtual gfx::Color titleColor(bool selected) const;
};
