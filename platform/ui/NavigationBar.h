#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/BarButtonView.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

class NavigationBar;

enum class BarStyle { Default, Black, BlackTranslucent };

class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    // Asked when the back button is pressed; false keeps the item.
    virtual bool shouldPopItem(NavigationBar& bar, NavigationItem& item) { return true; }
    virtual void didPopItem(NavigationBar& bar, NavigationItem& item) {}
};

// A bar of 44 points with a stack of navigation items: shows the top item's
// title (or title view), its left and right buttons, and a back button to the
// item below. Stand-alone, or owned by a navigation controller.
//
// Items are not owned (a controller owns its navigation item); whoever pushes
// an item pops it (or clears the bar) before the item goes away.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;

    NavigationBar();
    explicit NavigationBar(const gfx::Rect& frame);
    ~NavigationBar() override;

    // Not owned; cleared by its owner.
    NavigationBarDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationBarDelegate* delegate) { delegate_ = delegate; }

    void pushNavigationItem(NavigationItem* item, bool animated = false);
    NavigationItem* popNavigationItemAnimated(bool animated = false);
    void setItems(std::vector<NavigationItem*> items, bool animated = false);
    const std::vector<NavigationItem*>& items() const { return items_; }
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> tint);
    const std::shared_ptr<const gfx::Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image);
    bool isTranslucent() const { return barStyle_ == BarStyle::BlackTranslucent; }
    // The background of every bar without one of its own (the look set once
    // for the whole app); null: the drawn gradient.
    static void setDefaultBackgroundImage(std::shared_ptr<const gfx::Image> image);
    static const std::shared_ptr<const gfx::Image>& defaultBackgroundImage();

    // The back button shown, if any (for tests and drivers).
    BarButtonView* backButtonView() const { return backView_.get(); }
    BarButtonView* leftButtonView() const { return leftView_.get(); }
    BarButtonView* rightButtonView() const { return rightView_.get(); }
    // What a tap on the back button does: asks the delegate, then pops.
    void backPressed();

    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

private:
    std::vector<NavigationItem*> items_;
    NavigationBarDelegate* delegate_ = nullptr;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<gfx::Color> tint_;
    std::shared_ptr<const gfx::Image> backgroundImage_;
    std::shared_ptr<BarButtonView> backView_, leftView_, rightView_;
    std::shared_ptr<View> leftCustom_, rightCustom_, titleView_;

    void rebuild();
    void watch(NavigationItem* item, bool on);
};

} // namespace ui
