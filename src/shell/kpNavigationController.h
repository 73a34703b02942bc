#pragma once

#include <memory>
#include <vector>

#include "gfx/Image.h"
#include "ui/NavigationController.h"

// The navigation controller of every tab of the main tab bar: a black bar,
// shown only over the menu screens and the trade login, and a flag telling
// that the tab was reached through the pop-up menu.
class kpNavigationController : public ui::NavigationController {
public:
    explicit kpNavigationController(std::shared_ptr<ui::ViewController> root);
    ~kpNavigationController() override;
    static std::shared_ptr<kpNavigationController>
    initWithRootViewController(std::shared_ptr<ui::ViewController> root) {
        return std::make_shared<kpNavigationController>(std::move(root));
    }

    // The picture every navigation bar shows as its background; null changes
    // nothing.
    static void setCustomNavigationBar(std::shared_ptr<const gfx::Image> image);
    static const std::shared_ptr<const gfx::Image>& customNavigationBar();

    // Marks the screens above the root as being popped away (a late reply is
    // then ignored), then pops them.
    std::vector<std::shared_ptr<ui::ViewController>> popToRootViewControllerAnimated(bool animated) override;
    // Marks a screen as being popped away: the shell's base screens directly,
    // the others through the tab roots' marker.
    static void markPreReleased(ui::ViewController& controller);

    bool isTabPop() const { return isTabPop_; }
    void setIsTabPop(bool on) { isTabPop_ = on; }

private:
    bool isTabPop_ = false;
};
