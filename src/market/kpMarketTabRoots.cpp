/*
 * Fills the tab bar's hooks so that the watch list and the menu items open real screens, and
 * extends the hook that marks a screen as pre-released.
 */
#include "market/kpMarketTabRoots.h"

#include "market/kpGridController.h"
#include "market/kpMenuController.h"
#include "shell/kpTabRoots.h"

void InstallMarketTabRoots() {
    auto& roots = TabRoots();
    roots.watchList = [](std::int32_t menuId, const std::string& title, std::int32_t sortId,
                         std::int32_t listStyle,
                         std::int32_t splitType) -> std::shared_ptr<ui::ViewController> {
        // Stored style 1 is the graph style; any other (0 included) the list.
        return kpGridController::init(menuId, title, std::int16_t(sortId), listStyle == 1, splitType != 0);
    };
    roots.menu = [](std::shared_ptr<ZELMenuInfo> item) -> std::shared_ptr<ui::ViewController> {
        auto menu = std::make_shared<kpMenuController>();
        menu->setMenuInfo(std::move(item));
        return menu;
    };
    // The earlier hook is copied before it is replaced, so the new one can pass on screens that
    // aren't a kpBaseController. Reading it later would make the hook call itself.
    auto previous = roots.markPreReleased;
    roots.markPreReleased = [previous](ui::ViewController& screen) {
        if (auto* base = dynamic_cast<kpBaseController*>(&screen))
            base->setPreReleased(true);
        else if (previous)
            previous(screen);
    };
}
