/*
 * Sets up the tabs' navigation bars, keeps one background picture for the whole process, and marks
 * screens as popped away before the base class removes them.
 */
#include "shell/kpNavigationController.h"

#include "shell/kpBaseController.h"
#include "shell/kpTabRoots.h"
#include "ui/NavigationBar.h"

namespace {
std::shared_ptr<const gfx::Image>& customBarImage() {
    static std::shared_ptr<const gfx::Image> image;
    return image;
}
} // namespace

kpNavigationController::kpNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(root) {
    navigationBar().setTintColor(gfx::Color::black());
    const auto& shows = TabRoots().showsNavigationBar;
    // Hidden unless there is a root, the predicate is set and it accepts that root; the base took
    // a copy of root, so it is still usable here.
    setNavigationBarHidden(!(root && shows && shows(*root)), false);
}

kpNavigationController::~kpNavigationController() = default;

void kpNavigationController::setCustomNavigationBar(std::shared_ptr<const gfx::Image> image) {
    if (!image) return;
    // Copied before the move below, which would leave image null.
    customBarImage() = image;
    ui::NavigationBar::setDefaultBackgroundImage(std::move(image));
}

const std::shared_ptr<const gfx::Image>& kpNavigationController::customNavigationBar() {
    return customBarImage();
}

void kpNavigationController::markPreReleased(ui::ViewController& controller) {
    if (auto* base = dynamic_cast<kpBaseController*>(&controller)) {
        base->setPreReleased(true);
        return;
    }
    if (const auto& mark = TabRoots().markPreReleased) mark(controller);
}

std::vector<std::shared_ptr<ui::ViewController>>
kpNavigationController::popToRootViewControllerAnimated(bool animated) {
    // The list is taken before the pop; a stack of three marks entries 1 and 2, never the root.
    const auto stack = viewControllers();
    for (std::size_t i = 1; i < stack.size(); ++i)
        markPreReleased(*stack[i]);
    return ui::NavigationController::popToRootViewControllerAnimated(animated);
}
