// The cached menu tree (MenuData.plist), as a damaged file may hold it: the
// bytes are the cache of the configuration held, and loading reads the menu
// tree and the parameters from them. Loading must end, place children only
// under top-level menus, and leave the tree readable.
#include "foundation/AppHome.h"
#include "foundation/UserDefaults.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path home;

void removeHome() {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    home = std::filesystem::temp_directory_path() / ("qv-fuzz-menucache-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    foundation::AppHome::setRoot(home.string());
    std::atexit(removeHome);
    auto& store = foundation::UserDefaults::standard();
    store.setString("config_id", "12");
    store.setString("config_version", "3");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZELMenuTree::shared().reset();
    ZELResetMenuGlobals();
    auto& state = ZELLogonState::shared();
    state.config_id = "12";
    state.config_version = "3";
    {
        std::ofstream out(ZELMenuCachePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    if (!loadLogonMenuData()) std::abort(); // the configuration matches: the cache is read
    const auto& tree = ZELMenuTree::shared();
    if (tree.menuArray) {
        for (const auto& top : *tree.menuArray) {
            if (top->cm_menu_pid != -1) std::abort();
            for (const auto& child : top->subMenu)
                if (child->cm_menu_pid != top->cm_menu_id) std::abort();
            (void)tree.linkOfSubMenu(top->cm_menu_id, top->cm_menu_id);
        }
    }
    (void)tree.paramNamed("sort");
    ZELMenuTree::shared().reset();
    ZELResetMenuGlobals();
    return 0;
}
