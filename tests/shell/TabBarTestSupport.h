#pragma once

#include "StartupTestSupport.h"

#include "quote/ZELMenuInfo.h"
#include "shell/kpTabBarController.h"
#include "shell/kpTabRoots.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tabbartest {

// Where the screen tests leave their pictures for a person to look at.
inline std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-shell-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

inline std::shared_ptr<ZELMenuInfo> menuItem(std::int32_t id, std::string name, std::string link,
                                             std::int32_t pid = -1) {
    auto item = std::make_shared<ZELMenuInfo>();
    item->cm_menu_id = id;
    item->cm_menu_pid = pid;
    item->cm_menu_name = std::move(name);
    item->cm_menu_link = std::move(link);
    return item;
}

// The server's menus as the demo server sends them: a ranking list and a
// "more" menu of three quote menus and the branch map.
inline ZELMenuList demoMenus() {
    auto more = menuItem(30, "更多", "morelist?id=30");
    more->subMenu = {menuItem(31, "板块分析", "blocklist?id=31", 30),
                     menuItem(32, "基金超市", "morelist?id=32", 30),
                     menuItem(33, "全球市场", "morelist?id=33", 30), menuItem(34, "身边澄屿", "nearby", 30)};
    return {menuItem(10, "沪深排名", "phlist?id=10"), menuItem(20, "综合排名", "phlist?id=20"), more};
}

// The startup fixture with the connection up, the stand-in tab roots and a
// main tab bar as the window's root.
class TabBarTest : public startuptest::StartupTest {
protected:
    std::shared_ptr<kpTabBarController> tabs;

    void SetUp() override {
        StartupTest::SetUp();
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        Settings().refreshInterval = 5;
        manager.setBconnected(true);
        ResetTabRootsToStandIns();
        kpTabBarController::resetLastPopIndexForTesting();
        InstallTabBarServices();
    }
    void TearDown() override {
        if (tabs) window->setRootViewController(nullptr);
        tabs.reset();
        ResetTabRootsToStandIns();
        kpTabBarController::resetLastPopIndexForTesting();
        StartupTest::TearDown();
    }
    void install(std::optional<ZELMenuList> menus = demoMenus()) {
        manager.setMenuArray(std::move(menus));
        tabs = std::make_shared<kpTabBarController>();
        window->setRootViewController(tabs);
        window->layoutTree();
    }
    ui::ViewController* rootOf(std::int32_t index) const { return tabs->rootOfTab(index); }
    bool tapButton(std::int32_t tag) { return driver->tap(tabs->barButton(tag)); }
};

} // namespace tabbartest
