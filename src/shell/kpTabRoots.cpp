/*
 * Gives the shell a complete set of screen makers before the application installs its own.
 * TabRoots() returns one shared set by reference, filled from standIns() on first use, so single
 * makers can be replaced in place, while the reset overwrites all of them. Questions about a
 * screen's type are partly answered by class name, which spares the shell the headers of those
 * screens.
 */
#include "shell/kpTabRoots.h"

#include "quote/ZELMenuInfo.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

std::string classNameOf(const ui::ViewController& controller) {
    const char* raw = typeid(controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    // A failed demangling falls back to the raw name. The text is copied into the string before
    // the buffer, which __cxa_demangle allocates with malloc, is freed.
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    return name;
}

kpTabRoots standIns() {
    kpTabRoots roots;
    roots.watchList = [](std::int32_t menuId, const std::string& title, std::int32_t, std::int32_t listStyle,
                         std::int32_t) {
        return std::make_shared<kpQuoteListStandIn>(kpQuoteListStandIn::Kind::WatchList, title, menuId,
                                                    listStyle);
    };
    roots.menu = [](std::shared_ptr<ZELMenuInfo> item) {
        return std::make_shared<kpQuoteListStandIn>(kpQuoteListStandIn::Kind::Menu,
                                                    item ? item->cm_menu_name : std::string("行情"),
                                                    item ? item->cm_menu_id : 0, 0);
    };
    roots.news = [] { return std::make_shared<kpUnavailableStandIn>("客户服务"); };
    roots.nearby = [] {
        auto map = std::make_shared<kpUnavailableStandIn>("身边澄屿");
        map->setHidesBottomBarWhenPushed(true);
        return map;
    };
    roots.isStockDetailPage = [](const ui::ViewController& c) {
        return classNameOf(c) == "kpShowGoodsController";
    };
    roots.showsNavigationBar = [](const ui::ViewController& c) {
        if (auto* s = dynamic_cast<const kpQuoteListStandIn*>(&c))
            return s->kind() == kpQuoteListStandIn::Kind::Menu;
        const std::string name = classNameOf(c);
        return name == "kpMenuController" || name == "SMLoginViewController";
    };
    roots.markPreReleased = [](ui::ViewController&) {};
    return roots;
}

} // namespace

kpTabRoots& TabRoots() {
    static kpTabRoots roots = standIns();
    return roots;
}

void ResetTabRootsToStandIns() {
    TabRoots() = standIns();
}

kpQuoteListStandIn::kpQuoteListStandIn(Kind kind, std::string title, std::int32_t menuId,
                                       std::int32_t listStyle)
    : kpNotOpenPage(std::move(title), "行情列表暂未开放"), kind_(kind), menuId_(menuId),
      listStyle_(listStyle) {}
