#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/NavigationItem.h"
#include "ui/Orientation.h"
#include "ui/Responder.h"
#include "ui/TabBarItem.h"

namespace ui {

class NavigationController;
class TabBarController;
class View;

// Manages one screen: its root view (owned, made on first use by loadView and
// then viewDidLoad), its life cycle (will and did appear and disappear,
// memory warnings), its navigation and tab items, modal presentation and
// rotation.
//
// Containers (navigation and tab bar controllers) own their children and pass
// appearance and rotation calls down to the child on screen. Transitions run
// at once: the end state applies immediately and the will/did calls come in
// order within the call that caused them.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;

    template <class T = ViewController, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // ---- The view
    // Loads the view on first use.
    View* view();
    std::shared_ptr<View> viewShared();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    // Makes the root view; the default is a plain view filling the
    // application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillUnload() {}
    virtual void viewDidUnload() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // The default releases the view when it is not on screen (viewWillUnload,
    // viewDidUnload); a subclass that keeps its view overrides.
    virtual void didReceiveMemoryWarning();
    // Whether the view is currently shown (between did-appear and
    // will-disappear... precisely: after will-appear until did-disappear).
    bool isVisible() const { return visible_; }

    // ---- Titles and items
    const std::string& title() const { return title_; }
    // Also the navigation item's title and the tab item's title.
    virtual void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    const std::shared_ptr<TabBarItem>& tabBarItemShared();
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }
    gfx::Size contentSizeForViewInPopover() const { return popoverSize_; }
    void setContentSizeForViewInPopover(gfx::Size size) { popoverSize_ = size; }

    // ---- Family
    ViewController* parentViewController() const { return parent_; }
    // The nearest navigation / tab bar controller above (or this one).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();

    // ---- Modal presentation
    // Shows controller's view over the whole window, above this controller's
    // screen; this controller keeps it until dismissed. completion runs once
    // it is shown.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated) {
        presentViewController(std::move(controller), animated);
    }
    // Called on the presenting controller or on the presented one: takes the
    // presented controller away.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // How long an animated presentation or dismissal is drawn moving (when
    // motion is drawn): the presented view rises from the bottom of the
    // window, and a picture of it sinks back down.
    static constexpr double kPresentationDuration = 0.3;
    void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* modalViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }

    // ---- Rotation
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
        return o == InterfaceOrientation::Portrait;
    }
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
        return InterfaceOrientationMask::Portrait;
    }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    // Whether this controller (asked first by shouldAutorotate, then by the
    // orientation tests) turns to o.
    bool acceptsOrientation(InterfaceOrientation o) const;
    // Turns this controller and the children on screen to o: will-rotate,
    // will-animate, then did-rotate, each passed down to the children.
    void rotateTo(InterfaceOrientation o, double duration = 0.3);

    Responder* nextResponder() const override;

    // ---- Appearance (containers and the window call these)
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // The children whose views are on screen with this one (a navigation
    // controller's top, a tab bar controller's selected tab); they hear the
    // appearance and rotation calls too.
    virtual std::vector<ViewController*> childrenOnScreen() const;

protected:
    void setParent(ViewController* parent) { parent_ = parent; }

private:
    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool wantsFullScreenLayout_ = false;
    gfx::Size popoverSize_{320, 1100};
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool visible_ = false;
    int appearing_ = 0; // +1 appearing, -1 disappearing, 0 none
    bool appearingAnimated_ = false;

    void unloadView();
};

} // namespace ui
