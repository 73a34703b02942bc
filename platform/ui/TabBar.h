/*
 * Declares a bar that shares ownership of its items, remembers the selected one by index and
 * reports taps to a delegate. Replacing the items carries the selection over where the item is
 * still there. Selecting from code changes only the look, so code that must react to both has to
 * handle its own calls itself.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

class TabBar;

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    // Runs after the selection has changed, so bar.selectedItem() is already item. The empty body
    // lets a delegate leave it out.
    virtual void didSelectItem(TabBar& bar, TabBarItem& item) {}
};

// A bar of 49 points with one button per item: image above title, a badge,
// the selected item lit.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    TabBar();
    explicit TabBar(const gfx::Rect& frame);
    ~TabBar() override;

    void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    // Null when nothing is selected. The pointer is borrowed from items(), so it may dangle once
    // the items are replaced.
    TabBarItem* selectedItem() const;
    void setSelectedItem(TabBarItem* item);
    std::optional<std::size_t> selectedIndex() const { return selected_; }

    // Not owned; cleared by its owner.
    TabBarDelegate* delegate() const { return delegate_; }
    void setDelegate(TabBarDelegate* delegate) { delegate_ = delegate; }

    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> tint);
    const std::optional<gfx::Color>& selectedImageTintColor() const { return selectedTint_; }
    void setSelectedImageTintColor(std::optional<gfx::Color> tint);
    const std::shared_ptr<const gfx::Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& selectionIndicatorImage() const { return indicatorImage_; }
    void setSelectionIndicatorImage(std::shared_ptr<const gfx::Image> image);

    // The area of item i in the bar's coordinates.
    gfx::Rect itemRect(std::size_t i) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // Movement is ignored: a finger that leaves the column and returns before lifting still counts
    // as a tap.
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::vector<std::shared_ptr<TabBarItem>> items_;
    // When set, it is a valid index into items_; setItems recomputes it whenever the list changes.
    std::optional<std::size_t> selected_;
    TabBarDelegate* delegate_ = nullptr;
    std::optional<gfx::Color> tint_;
    std::optional<gfx::Color> selectedTint_;
    std::shared_ptr<const gfx::Image> backgroundImage_;
    std::shared_ptr<const gfx::Image> indicatorImage_;
    // The column where the current touch began, or empty when it began outside them; compared with
    // the release point in touchesEnded.
    std::optional<std::size_t> pressed_;

    std::optional<std::size_t> itemAt(gfx::Point p) const;
};

} // namespace ui
