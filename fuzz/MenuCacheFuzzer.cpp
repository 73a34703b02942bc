// The cached menu tree (MenuData.plist), as a damaged file may hold it: the
// bytes read as a menu answer into the menu tree and the parameters, as the
// cache is read at start-up (without the file itself, so that each run stays
// short). Reading must end, replace the menus only by menus that have a
// top-level one, place children only under top-level menus, and leave the
// tree readable.
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELMenuTree.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZELMenuTree::shared().reset();
    ZELResetMenuGlobals();
    const bool read = ZELLoadMenuBody(std::vector<std::uint8_t>(data, data + size));
    const auto& tree = ZELMenuTree::shared();
    if (tree.menuArray && tree.menuArray->empty()) std::abort();
    if (!read && (tree.menuArray || tree.paramArray)) std::abort(); // a refused body changes nothing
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
