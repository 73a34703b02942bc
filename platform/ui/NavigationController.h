#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "ui/NavigationBar.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
    virtual void didShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
};

// A stack of controllers under a navigation bar. Owns the controllers on its
// stack; a popped controller is handed back to the caller (and released when
// nobody keeps it). Subclass to change the bar or to react to pushes and pops
// (override the virtual members and call the base).
class NavigationController : public ViewController, private NavigationBarDelegate {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top controller (never the root); null when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(ViewController* controller,
                                                                             bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    ViewController* topViewController() const;
    // The top controller, or what it presents.
    ViewController* visibleViewController() const;

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false) { toolbarHidden_ = hidden; }

    // Not owned; cleared by its owner.
    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    std::vector<ViewController*> childrenOnScreen() const override;
    // Rotation follows the controller on screen.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override;
    InterfaceOrientationMask supportedInterfaceOrientations() const override;
    // Lays the bar and the top controller's view out in the container.
    void layoutContent();

    // How long an animated push or pop is drawn moving (when motion is
    // drawn): the new page slides in from the right over a push (from the
    // left on a pop) while the old one slides out the other way.
    static constexpr double kTransitionDuration = 0.35;
    // The push or pop on its way (0 when none).
    std::uint64_t transitionAnimation() const { return transition_; }

private:
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    NavigationControllerDelegate* delegate_ = nullptr;
    ViewController* shown_ = nullptr;
    std::uint64_t transition_ = 0;

    void show(ViewController* from, bool animated);
    void slide(std::shared_ptr<View> leaving, bool push);
    void syncBarItems();
    bool shouldPopItem(NavigationBar& bar, NavigationItem& item) override;
};

} // namespace ui
