#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/View.h"

namespace ui {

// A bar of items (buttons, titles, custom views and spaces) laid out from
// the left: fixed spaces take their width, flexible spaces share what is
// left. The toolbar keeps the items; each shows as a button view (or as its
// custom view).
class Toolbar : public View {
public:
    Toolbar();
    explicit Toolbar(const gfx::Rect& frame);
    ~Toolbar() override;

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    std::optional<gfx::Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> tint);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on, setNeedsDisplay(); }

    // The view that shows item (its custom view or its button), or null.
    View* viewForItem(const BarButtonItem& item) const;

    static constexpr double kHeight = 44;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_; // one per item; null for spaces
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<gfx::Color> tint_;
    bool translucent_ = false;

    void rebuild();
};

} // namespace ui
