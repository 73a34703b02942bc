/*
 * Shows the bars for pages opened from the pop-up menu and returns from such a page by switching
 * tabs when it is a root.
 */
#include "shell/kpPopupPage.h"

#include "shell/kpTabBarController.h"
#include "ui/NavigationController.h"

#include <algorithm>

void ShowBarsForPopupPage(ui::ViewController& page) {
    if (auto* tabs = kpTabBarController::tab(); tabs && tabs->isViewLoaded()) tabs->makeTabBarHidden(false);
    if (auto* nav = page.navigationController()) nav->setNavigationBarHidden(false, false);
}

bool ReturnFromPopupPage(ui::ViewController& page) {
    auto* tabs = kpTabBarController::tab();
    auto* nav = page.navigationController();
    if (!tabs || !nav) return false;
    const auto& stack = nav->viewControllers();
    const bool lent = tabs->hasMoreTab() && nav == &tabs->moreNavigationController();
    const std::size_t rootAt = lent ? 1 : 0;
    if (stack.size() <= rootAt || stack[rootAt].get() != &page) return false;
    // A negative remembered index becomes tab 0; cast directly, -1 would be a huge unsigned index.
    tabs->setSelectedIndex(std::size_t(std::max(0, tabs->lastIndexBeforeTrade())));
    return true;
}
