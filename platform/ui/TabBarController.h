#pragma once

#include <memory>
#include <vector>

#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& vc) { return true; }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& vc) {}
};

// Tabs of controllers under a tab bar. Owns its controllers. With more
// controllers than the bar holds (5), the bar shows the first four and a
// "更多" tab whose navigation controller lists the rest; selecting one of
// those (index 4 on) shows it on the "more" navigation controller, and a tab
// that is itself a navigation controller lends its stack to it meanwhile.
// The root view's first subview is the content, the second the tab bar.
// Subclass to lay the tab bar out differently or to react to selection (call
// the base).
class TabBarController : public ViewController, private TabBarDelegate {
public:
    static constexpr std::size_t kMaxTabs = 5;
    // selectedIndex() of the "more" tab.
    static constexpr std::size_t kMoreIndex = 0x7fffffff;

    TabBarController();
    ~TabBarController() override;

    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                    bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    std::size_t selectedIndex() const { return selectedIndex_; }
    virtual void setSelectedIndex(std::size_t index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);

    TabBar& tabBar();
    // The navigation controller of the "更多" list (made on first use).
    NavigationController& moreNavigationController();
    bool hasMoreTab() const { return controllers_.size() > kMaxTabs; }

    // Not owned; cleared by its owner.
    TabBarControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    std::vector<ViewController*> childrenOnScreen() const override;
    // Rotation follows the controller on screen.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override;
    InterfaceOrientationMask supportedInterfaceOrientations() const override;
    // Places the tab bar and the selected controller's view; hides the bar
    // while a pushed controller asks for it (hidesBottomBarWhenPushed).
    virtual void layoutContent();

private:
    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<TabBar> tabBar_;
    std::shared_ptr<NavigationController> more_;
    std::shared_ptr<TabBarItem> moreItem_;
    TabBarControllerDelegate* delegate_ = nullptr;
    ViewController* shown_ = nullptr;
    // A navigation tab shown through the "more" list lends its stack to the
    // "more" navigation controller while selected (one bar, one stack).
    NavigationController* lent_ = nullptr;
    // The lent stack's root: a back button that pops it to the "more"
    // list must not take it from its own tab.
    std::shared_ptr<ViewController> lentRoot_;
    bool hiddenForPush_ = false;

    void returnLentStack();
    // The controller whose view fills the content area for index.
    ViewController* screenFor(std::size_t index) const;
    void updateBarItems();
    void showSelected();
    void didSelectItem(TabBar& bar, TabBarItem& item) override;
};

} // namespace ui
