#include "shell/kpTabRoots.h"

#include "quote/ZELMenuInfo.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/View.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

std::string classNameOf(const ui::ViewController& controller) {
    const char* raw = typeid(controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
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

std::shared_ptr<ui::View> noteView(const std::string& title, const std::string& note) {
    auto view = ui::View::create(ui::Screen::mainScreen().bounds());
    view->setBackgroundColor(gfx::Color::black());
    view->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    auto heading = ui::View::create<ui::Label>(gfx::Rect{0, 150, view->bounds().width(), 30});
    heading->setText(title);
    heading->setTextColor(gfx::Color::whiteColor());
    heading->setFont(gfx::Font::boldSystem(20));
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setBackgroundColor(std::nullopt);
    heading->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    view->addSubview(heading);
    auto line = ui::View::create<ui::Label>(gfx::Rect{0, 190, view->bounds().width(), 24});
    line->setText(note);
    line->setTextColor(gfx::Color::white(0.7));
    line->setFont(gfx::Font::system(15));
    line->setTextAlignment(ui::TextAlignment::Center);
    line->setBackgroundColor(std::nullopt);
    line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    view->addSubview(line);
    return view;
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
    : kind_(kind), menuId_(menuId), listStyle_(listStyle) {
    setTitle(std::move(title));
}

void kpQuoteListStandIn::loadView() {
    setView(noteView(title(), "行情列表暂未开放"));
}

kpUnavailableStandIn::kpUnavailableStandIn(std::string title) {
    setTitle(std::move(title));
}

void kpUnavailableStandIn::loadView() {
    setView(noteView(title(), "该功能暂未开放"));
}
