/*
 * Keeps the functions that build trade pages, by class name and initialiser, and those that build
 * their containers, by class name. Makers are added first; make and makeContainer then look them
 * up when a page is opened and fall back to a stock view for an unknown class. All calls share one
 * table without a lock, so calls from several threads need ordering by the caller.
 */
#include "trade/framework/TradePageRegistry.h"

#include <map>

#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/SaveSettingLockTimeView.h"
#include "trade/framework/SaveSettingReserveInfoView.h"
#include "trade/framework/TradeUnavailablePage.h"

namespace {

struct Registry {
    std::map<std::string, std::map<std::string, TradePageRegistry::PageMaker>> pages;
    std::map<std::string, TradePageRegistry::ContainerMaker> containers;
};

// The framework's own pages (the security settings of both trade menus).
void addFrameworkPages(Registry& registry) {
    auto add = [&](const std::string& name, TradePageRegistry::PageMaker maker) {
        registry.pages[name][SubViewMethod::kInitWithFrame] = std::move(maker);
    };
    add("SaveSettingReserveInfoView",
        [](const TradePageArgs& args) { return std::make_shared<SaveSettingReserveInfoView>(args.frame); });
    add("SaveSettingLockTimeView",
        [](const TradePageArgs& args) { return std::make_shared<SaveSettingLockTimeView>(args.frame); });
}

// Built at the first call, with the framework's pages in it before any other maker can be added.
// It is never deleted, so it stays usable while static objects are being destroyed.
Registry& registry() {
    static Registry* shared = [] {
        auto* made = new Registry();
        addFrameworkPages(*made);
        return made;
    }();
    return *shared;
}

} // namespace

// A second maker under the same class and initialiser replaces the first, the framework's own
// pages included.
void TradePageRegistry::add(const std::string& className, const std::string& initialiser, PageMaker maker) {
    registry().pages[className][initialiser] = std::move(maker);
}

void TradePageRegistry::addContainer(const std::string& className, ContainerMaker maker) {
    registry().containers[className] = std::move(maker);
}

bool TradePageRegistry::isRegistered(const std::string& className) {
    return registry().pages.count(className) != 0;
}

// Tells that an entry exists, not that its maker can be called: make still returns null for an
// empty one.
bool TradePageRegistry::isRegistered(const std::string& className, const std::string& initialiser) {
    auto it = registry().pages.find(className);
    return it != registry().pages.end() && it->second.count(initialiser) != 0;
}

// An unknown class gives a page that stands in for it, but a known class with an unknown
// initialiser or an empty maker gives null, so the caller has to test the result.
std::shared_ptr<SMTradeBaseView> TradePageRegistry::make(const SubViewMethod& recipe, const gfx::Rect& frame) {
    auto found = registry().pages.find(recipe.className());
    if (found == registry().pages.end())
        return std::make_shared<TradeUnavailablePage>(frame, recipe.className());
    auto maker = found->second.find(recipe.initialiser());
    if (maker == found->second.end() || !maker->second) return nullptr;
    return maker->second(TradePageArgs{frame, recipe.parameter()});
}

std::shared_ptr<SMTradeSubView> TradePageRegistry::makeContainer(const std::string& className,
                                                                 const gfx::Rect& frame,
                                                                 std::vector<std::string> titles,
                                                                 std::vector<SubViewMethod> pages) {
    auto found = registry().containers.find(className);
    // An empty container maker counts as none and the plain SMTradeSubView is built. Titles and
    // pages are moved in one branch only, so the fallback still has them whole.
    if (found != registry().containers.end() && found->second)
        return found->second(frame, std::move(titles), std::move(pages));
    return std::make_shared<SMTradeSubView>(frame, std::move(titles), std::move(pages));
}

// The recipes come sorted by class name and then initialiser, the order of the maps, and are built
// without a parameter.
std::vector<SubViewMethod> TradePageRegistry::registeredPages() {
    std::vector<SubViewMethod> recipes;
    for (const auto& [className, makers] : registry().pages)
        for (const auto& [initialiser, maker] : makers)
            recipes.emplace_back(className, initialiser);
    return recipes;
}

void TradePageRegistry::resetForTesting() {
    Registry& r = registry();
    r.pages.clear();
    r.containers.clear();
    // The initialiser in registry() runs only once, so the framework's pages have to be put back
    // by hand; makers added by others are gone until added again.
    addFrameworkPages(r);
}
