#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/kpFView.h"
#include "shell/kpTabBase.h"
#include "shell/kpbaseTabItem.h"
#include "ui/ImageView.h"

class kpMenuBar;

// Told of a menu bar's taps and choices. Only overridden members do
// anything.
class kpMenuBarDelegate {
public:
    virtual ~kpMenuBarDelegate() = default;
    // May the item be chosen? Null (the default) means "not asked".
    virtual std::optional<bool> menuBar(kpMenuBar& menuBar, kpbaseTabItem& item) { return std::nullopt; }
    virtual void menuBarDidSelectItem(kpMenuBar& menuBar, kpbaseTabItem& item) {}
    // Every tap, before the selection.
    virtual void didUserTapMenuBarTap(kpTabBase& tab) {}
};

// A bar of tab controls made from its items, with one selected at most.
// The controls are made when the bar first goes on screen (loadData).
class kpMenuBar : public kpFView {
public:
    // barType values.
    static constexpr std::int32_t kPlainBar = 0;
    static constexpr std::int32_t kPopupGrid = 3;
    static constexpr std::int32_t kPagedPopupGrid = 5;
    // selectedIndex when nothing is selected.
    static constexpr std::uint32_t kNoSelection = 0xFFFFFFFFu;

    kpMenuBar();
    explicit kpMenuBar(const gfx::Rect& frame);
    ~kpMenuBar() override;

    const std::vector<std::shared_ptr<kpbaseTabItem>>& items() const { return items_; }
    // Forgets the old controls; the new ones are made by loadData.
    void setItems(std::vector<std::shared_ptr<kpbaseTabItem>> items);
    const std::vector<std::shared_ptr<kpTabBase>>& tabs() const { return tabs_; }

    kpMenuBarDelegate* delegate() const { return delegate_; }
    void setDelegate(kpMenuBarDelegate* delegate) { delegate_ = delegate; }
    std::int32_t barType() const { return barType_; }
    void setBarType(std::int32_t type) { barType_ = type; }
    ui::ImageView* opaqueView() const { return opaqueView_.get(); }

    // Makes the controls when there are items and none yet.
    void loadData();
    virtual void reloadData();
    virtual kpTabClass tabClassForItem(const kpbaseTabItem& item) const;
    virtual void addTab(std::shared_ptr<kpTabBase> tab);

    void tabTap(kpTabBase* tab);
    std::uint32_t selectedIndex() const { return selectedIndex_; }
    virtual void setSelectedIndex(std::uint32_t index);
    // Null past the end.
    std::shared_ptr<kpbaseTabItem> tabItemAtIndex(std::uint32_t index) const;
    void loadDefaultSelected();
    void didSelectTab(kpTabBase* tab);

    void didMoveToSuperview() override;
    void layoutSubviews() override;

protected:
    std::int32_t barType_ = kPlainBar;
    std::uint32_t selectedIndex_ = kNoSelection;
    std::vector<std::shared_ptr<kpbaseTabItem>> items_;
    std::vector<std::shared_ptr<kpTabBase>> tabs_;
    std::shared_ptr<ui::ImageView> opaqueView_;
    kpMenuBarDelegate* delegate_ = nullptr;

    void wire(kpTabBase& tab);
    // Leaves the control without this bar as its target (the control may
    // outlive the bar or its place in it).
    void unwire(kpTabBase& tab);
    bool validIndex(std::uint32_t index) const { return index != kNoSelection && index < tabs_.size(); }
};
