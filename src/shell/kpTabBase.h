#pragma once

#include <functional>
#include <memory>

#include "shell/kpbaseTabItem.h"
#include "ui/Control.h"

// The control that shows one tab item. Wired by addTabTarget it fires its
// action once per touch: when the finger lifts, or already after 0.4 s of
// holding.
class kpTabBase : public ui::Control {
public:
    using TabAction = std::function<void(kpTabBase*)>;

    explicit kpTabBase(std::shared_ptr<kpbaseTabItem> item);
    ~kpTabBase() override;
    static std::shared_ptr<kpTabBase> initWithTabItem(std::shared_ptr<kpbaseTabItem> item) {
        return std::make_shared<kpTabBase>(std::move(item));
    }

    // target is the identity only (not owned); action gets this control.
    void addTabTarget(const void* target, TabAction action);
    template <class T>
    void addTabTarget(T* target, void (T::*action)(kpTabBase*)) {
        addTabTarget(static_cast<const void*>(target),
                     [target, action](kpTabBase* tab) { (target->*action)(tab); });
    }

    // Forgets the target and its action (when the target goes away first).
    void removeTabTarget(const void* target);

    const std::shared_ptr<kpbaseTabItem>& item() const { return item_; }
    bool hasAction() const { return hasAction_; }
    bool isSelected() const { return ui::Control::isSelected(); }

    // Fires the action now unless it already fired for this touch.
    void performTabBarSelector();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    // How long a press is held before the action fires without a lift.
    static constexpr double kHoldDelay = 0.4;

private:
    std::shared_ptr<kpbaseTabItem> item_;
    const void* target_ = nullptr;
    TabAction action_;
    bool hasAction_ = false;
};

// Makes the tab control of an item; null means "no control for this item".
using kpTabClass = std::shared_ptr<kpTabBase> (*)(std::shared_ptr<kpbaseTabItem>);
