/*
 * Builds a row of equally wide tabs from its items and keeps one selected, with opaqueView_ as the
 * marker behind it. setItems only stores the items; the tabs are made by loadData, when the bar
 * enters a superview or through reloadData. A tap goes through tabTap to setSelectedIndex, where
 * the delegate may refuse it. Each layout places the tabs and then applies the selection again.
 */
#include "shell/kpMenuBar.h"

#include <algorithm>
#include <cmath>

#include "shell/kpDefaultTab.h"
#include "shell/kpTextTab.h"
#include "shell/kpViewTab.h"
#include "shell/kpViewTabItem.h"

kpMenuBar::kpMenuBar() : kpMenuBar(gfx::Rect{}) {}

kpMenuBar::kpMenuBar(const gfx::Rect& frame) : kpFView(frame) {
    opaqueView_ = ui::View::create<ui::ImageView>();
    opaqueView_->setUserInteractionEnabled(false);
    // Added before any tab, so that the tabs lie above the marker.
    addSubview(opaqueView_);
}

kpMenuBar::~kpMenuBar() {
    for (auto& tab : tabs_)
        unwire(*tab);
}

// Tabs hold a raw pointer to the bar and may outlive it. Both registrations are removed, whichever
// one wire made.
void kpMenuBar::unwire(kpTabBase& tab) {
    tab.removeTarget(this);
    tab.removeTabTarget(this);
}

void kpMenuBar::setItems(std::vector<std::shared_ptr<kpbaseTabItem>> items) {
    for (auto& tab : tabs_) {
        unwire(*tab);
        tab->removeFromSuperview();
    }
    tabs_.clear();
    items_ = std::move(items);
}

kpTabClass kpMenuBar::tabClassForItem(const kpbaseTabItem& item) const {
    if (dynamic_cast<const kpViewTabItem*>(&item)) return &kpViewTab::initWithTabItem;
    if (dynamic_cast<const kpBarTabItem*>(&item)) return &kpTextTab::initWithTabItem;
    return &kpDefaultTab::initWithTabItem;
}

void kpMenuBar::wire(kpTabBase& tab) {
    if (barType_ == kPlainBar) {
        tab.addTabTarget(this, &kpMenuBar::tabTap);
    } else {
        tab.addTarget(
            static_cast<const void*>(this), [this](ui::Control* c) { tabTap(dynamic_cast<kpTabBase*>(c)); },
            ui::ControlEvents::TouchUpInside);
    }
}

void kpMenuBar::loadData() {
    // Existing tabs make this a no-op, so entering another superview does not duplicate them.
    if (items_.empty() || !tabs_.empty()) return;
    // The first item's type decides the tab class for the whole bar.
    kpTabClass make = tabClassForItem(*items_.front());
    if (!make) return;
    for (const auto& item : items_) {
        auto tab = make(item);
        if (!tab) continue;
        wire(*tab);
        addTab(tab);
        tabs_.push_back(std::move(tab));
    }
    setNeedsLayout();
    // Laying out at once gives the tabs their frames and restores the selection before this
    // returns.
    layoutIfNeeded();
}

void kpMenuBar::addTab(std::shared_ptr<kpTabBase> tab) {
    addSubview(std::move(tab));
}

void kpMenuBar::reloadData() {
    for (auto& tab : tabs_)
        unwire(*tab);
    tabs_.clear();
    // A copy, because removal changes the view's own list.
    const auto subviews = this->subviews();
    for (const auto& v : subviews) {
        if (v != opaqueView_) v->removeFromSuperview();
    }
    loadData();
}

void kpMenuBar::didMoveToSuperview() {
    if (superview()) loadData();
}

void kpMenuBar::tabTap(kpTabBase* tab) {
    if (!tab) return;
    // The delegate may release the bar during its callbacks; this keeps it alive until the end.
    const auto keep = sharedFromThis();
    if (delegate_) delegate_->didUserTapMenuBarTap(*tab);
    // Searched after the callback, which may have replaced the tabs; a tab no longer present
    // clears the selection.
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [tab](const auto& t) { return t.get() == tab; });
    setSelectedIndex(it == tabs_.end() ? kNoSelection : std::uint32_t(it - tabs_.begin()));
}

void kpMenuBar::setSelectedIndex(std::uint32_t index) {
    const auto keep = sharedFromThis();
    if (validIndex(index)) {
        std::shared_ptr<kpTabBase> c = tabs_[index];
        if (delegate_ && c->item()) {
            // Only an explicit false refuses; an empty answer lets the selection go on.
            if (std::optional<bool> ok = delegate_->menuBar(*this, *c->item()); ok && !*ok) return;
        }
        if (index != selectedIndex_) {
            if (validIndex(selectedIndex_)) tabs_[selectedIndex_]->setSelected(false);
            c->setSelected(true);
            opaqueView_->setHidden(false);
            // Stored before didSelectTab, so the delegate already reads the new index.
            selectedIndex_ = index;
            didSelectTab(c.get());
        }
        const gfx::Rect f = c->frame();
        // Also runs when the index is unchanged, so the marker follows a moved tab: x 80, width 80
        // gives x 72, width 96.
        opaqueView_->setFrame({f.x() - 8, 0, f.width() + 16, f.height()});
        return;
    }
    if (validIndex(selectedIndex_)) tabs_[selectedIndex_]->setSelected(false);
    selectedIndex_ = index;
    opaqueView_->setHidden(true);
}

std::shared_ptr<kpbaseTabItem> kpMenuBar::tabItemAtIndex(std::uint32_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

void kpMenuBar::loadDefaultSelected() {
    const std::uint32_t remembered = selectedIndex_;
    // Forgetting the index makes setSelectedIndex treat it as new, so the delegate is asked and
    // told again. If it refuses, nothing stays selected.
    selectedIndex_ = kNoSelection;
    if (remembered != kNoSelection) setSelectedIndex(remembered);
}

void kpMenuBar::didSelectTab(kpTabBase* tab) {
    if (delegate_ && tab && tab->item()) delegate_->menuBarDidSelectItem(*this, *tab->item());
}

void kpMenuBar::layoutSubviews() {
    const std::size_t n = tabs_.size();
    if (n > 0) {
        // Rounded down to whole points: 320 over 3 tabs gives 106 each and leaves 2 at the right.
        const double w = std::floor(width() / double(n));
        for (std::size_t k = 0; k < n; ++k)
            tabs_[k]->setFrame({double(k) * w, 0, w, height()});
    }
    loadDefaultSelected();
}
