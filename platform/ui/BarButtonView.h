#pragma once

#include <memory>

#include "ui/BarButtonItem.h"
#include "ui/Control.h"

namespace ui {

// The view a bar makes for a bar button item: draws its title or image in the
// item's style (a back button has a pointed left edge) and triggers the item
// when tapped. A custom-view item is shown by its own view instead.
class BarButtonView : public Control {
public:
    explicit BarButtonView(std::shared_ptr<BarButtonItem> item, bool backStyle = false);

    const std::shared_ptr<BarButtonItem>& item() const { return item_; }
    bool isBackStyle() const { return back_; }
    // The tint of the bar it sits on (the item's own tint wins).
    void setBarTint(std::optional<gfx::Color> tint);

    // The width it wants for its title or image.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return item_ ? item_->displayTitle() : std::string(); }

private:
    std::shared_ptr<BarButtonItem> item_;
    bool back_;
    std::optional<gfx::Color> barTint_;

    void tapped();
};

} // namespace ui
