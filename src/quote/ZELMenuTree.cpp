/*
 * Turns the flat menu and parameter records of the server into lists, a menu tree and a set of
 * global menu ids, then answers lookups on them. Loading drives the rest: each record passes
 * through checkIds, which notes the ids of menus with known links, and those ids then decide which
 * list later records join. The ids and title lists are globals outside the tree object, so they
 * are cleared separately from it.
 */
#include "quote/ZELMenuTree.h"

#include "foundation/Text.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELStock.h"

#include <algorithm>
#include <unordered_map>

// Zero until checkIds meets the matching link; when several menus carry the same link, the last
// one checked wins.
std::int32_t ZxhqMenuId = 0;
std::int32_t ZgzsMenuId = 0;
std::int32_t DiaglistMenuId = 0;
std::int32_t OpenfundcolistMenuId = 0;
std::int32_t PhlistMenuId = 0;
std::int32_t MorelistMenuId = 0;
std::int32_t BlocklistMenuId = 0;
std::int32_t F10MenuId = 0;
std::int32_t InfolistMenuId = 0;
std::int32_t JbmzdlistMenuId = 0;
std::int32_t JsmzdlistMenuId = 0;
std::int32_t JgrtdlistMenuId = 0;
std::int32_t Zqf10MenuId = 0;
std::int32_t Qzf10MenuId = 0;
std::int32_t Jjf10MenuId = 0;

// Unset means not built yet, which is what fillTitleListsOnce tests.
std::optional<ZELInfoList> NewsMainTitles;
std::optional<ZELInfoList> F10MainTitles;
std::optional<ZELInfoList> JJF10MainTitles;
std::optional<ZELInfoList> QZF10MainTitles;
std::optional<ZELInfoList> ZQF10MainTitles;
std::optional<ZELInfoList> ZdMainTitles;
std::optional<ZELInfoList> ZdJbmTitles;
std::optional<ZELInfoList> ZdJsmTitles;
std::optional<ZELInfoList> ZdJgTitles;

std::int32_t ArticleFuncNo = 0;
std::int32_t NewsContentFuncNo = 0;

ZELMenuTree& ZELMenuTree::shared() {
    static ZELMenuTree tree;
    return tree;
}

// Covers the tree object alone. The global ids and titles keep their values until
// ZELResetMenuGlobals is called.
void ZELMenuTree::reset() {
    *this = ZELMenuTree{};
}

void ZELResetMenuGlobals() {
    for (auto* id : {&ZxhqMenuId, &ZgzsMenuId, &DiaglistMenuId, &OpenfundcolistMenuId, &PhlistMenuId,
                     &MorelistMenuId, &BlocklistMenuId, &F10MenuId, &InfolistMenuId, &JbmzdlistMenuId,
                     &JsmzdlistMenuId, &JgrtdlistMenuId, &Zqf10MenuId, &Qzf10MenuId, &Jjf10MenuId})
        *id = 0;
    for (auto* list : {&NewsMainTitles, &F10MainTitles, &JJF10MainTitles, &QZF10MainTitles, &ZQF10MainTitles,
                       &ZdMainTitles, &ZdJbmTitles, &ZdJsmTitles, &ZdJgTitles})
        list->reset();
    ArticleFuncNo = 0;
    NewsContentFuncNo = 0;
}

// Two kinds of link are recognised: some by the part before the first '?', others by the whole
// text. For example, "zxhq?a=1" with id 12 sets ZxhqMenuId to 12, while plain "zxhq" sets nothing.
void ZELMenuTree::checkIds(std::int32_t menuId, const std::string& link) {
    if (auto q = link.find('?'); q != std::string::npos) {
        const std::string head = link.substr(0, q);
        if (head == "zxhq")
            ZxhqMenuId = menuId;
        else if (head == "zgzs")
            ZgzsMenuId = menuId;
        else if (head == "diaglist")
            DiaglistMenuId = menuId;
        else if (head == "openfundcolist")
            OpenfundcolistMenuId = menuId;
        else if (head == "gsi") {
            // Unlike the single ids, these gather every matching menu, and repeated calls add
            // repeated entries. The list is created here because checkIds may run before any menu
            // load.
            if (!gsi_price_Array) gsi_price_Array.emplace();
            gsi_price_Array->push_back(std::to_string(menuId));
        } else if (head == "cex") {
            if (!cex_price_Array) cex_price_Array.emplace();
            cex_price_Array->push_back(std::to_string(menuId));
        }
    }
    // The table holds the globals' addresses, so a match writes straight into the variable. The
    // comparison is with the full link: "f10" sets F10MenuId, "f10?x" does not.
    static const std::pair<const char*, std::int32_t*> whole[] = {
        {"phlist", &PhlistMenuId},       {"morelist", &MorelistMenuId},
        {"blocklist", &BlocklistMenuId}, {"f10", &F10MenuId},
        {"infolist", &InfolistMenuId},   {"jbmzdlist", &JbmzdlistMenuId},
        {"jsmzdlist", &JsmzdlistMenuId}, {"jgrtdlist", &JgrtdlistMenuId},
        {"zqf10", &Zqf10MenuId},         {"qzf10", &Qzf10MenuId},
        {"jjf10", &Jjf10MenuId}};
    for (const auto& [name, id] : whole) {
        if (link == name) {
            *id = menuId;
            break;
        }
    }
}

static bool listHasId(const std::optional<ZELMenuList>& list, std::int32_t menuId) {
    if (!list) return false;
    return std::any_of(list->begin(), list->end(), [&](const auto& m) { return m->cm_menu_id == menuId; });
}

bool ZELMenuTree::is_collist(std::int32_t menuId) const {
    return listHasId(collist_Array, menuId);
}
bool ZELMenuTree::is_noLink(std::int32_t menuId) const {
    return listHasId(noLink_Array, menuId);
}

// The price lists keep ids as decimal text, so each entry is turned back into a number to compare.
bool ZELMenuTree::is_gsi_or_cex(std::int32_t menuId) const {
    for (const auto* list : {&gsi_price_Array, &cex_price_Array}) {
        // The first star reaches the optional, which may be unset; the second, below, reaches its
        // list.
        if (!*list) continue;
        for (const auto& text : **list)
            if (foundation::text::intValue(text) == menuId) return true;
    }
    return false;
}

void ZELMenuTree::loadMenuRecords(const std::vector<ZELMenuInfo>& records) {
    // An empty answer leaves the lists of an earlier load in place.
    if (records.empty()) return;
    // Every list starts afresh, so a reload does not append to the old one. This must come before
    // the loop, where checkIds adds to the two price lists.
    menuAllArray.emplace();
    menuArray.emplace();
    zdMenuArray.emplace();
    zdjbmMenuArray.emplace();
    zdjsmMenuArray.emplace();
    zdjgMenuArray.emplace();
    gsi_price_Array.emplace();
    cex_price_Array.emplace();
    collist_Array.emplace();
    noLink_Array.emplace();

    // Parents are found through maps (the first menu of an id wins), so that
    // a menu list of any length, as a damaged cache may hold, loads in time
    // linear in its length.
    std::unordered_map<std::int32_t, ZELMenuInfo*> topById, collistById;
    for (const auto& record : records) {
        auto node = std::make_shared<ZELMenuInfo>(record);
        // The copy brings along the record's own child pointers; children are attached anew from
        // the parent ids.
        node->subMenu.clear();
        menuAllArray->push_back(node);
        // Must run before the record is placed: the tests on pid below use the ids found so far. A
        // parent therefore has to precede its children in the records for this pass to link them.
        checkIds(node->cm_menu_id, node->cm_menu_link);
        if (node->cm_menu_link == "collist") {
            collist_Array->push_back(node);
            // The raw pointer stays good while the lists grow, since menuAllArray shares ownership
            // of the node and only the shared pointers move.
            collistById.try_emplace(node->cm_menu_id, node.get());
        } else if (node->cm_menu_link.empty()) {
            noLink_Array->push_back(node);
        }

        const std::int32_t pid = node->cm_menu_pid;
        // The order of the tests matters. Given id 5 with pid -1 and link "diaglist?x", then id 6
        // with pid 5, the second goes to zdMenuArray and not into menu 5's subMenu, because the
        // special ids are tried before topById.
        if (pid == -1) {
            menuArray->push_back(node);
            topById.try_emplace(node->cm_menu_id, node.get());
        } else if (pid == DiaglistMenuId)
            zdMenuArray->push_back(node);
        else if (pid == JbmzdlistMenuId)
            zdjbmMenuArray->push_back(node);
        else if (pid == JsmzdlistMenuId)
            zdjsmMenuArray->push_back(node);
        else if (pid == JgrtdlistMenuId)
            zdjgMenuArray->push_back(node);
        else if (auto parent = topById.find(pid); parent != topById.end())
            parent->second->subMenu.push_back(node);
    }
    // A second pass, once all collist menus are known, so their children may stand before them in
    // the records. The children are new nodes, separate from those in menuAllArray.
    for (const auto& record : records) {
        auto parent = collistById.find(record.cm_menu_pid);
        if (parent == collistById.end()) continue;
        auto node = std::make_shared<ZELMenuInfo>(record);
        node->subMenu.clear();
        parent->second->subMenu.push_back(node);
    }
}

void ZELMenuTree::loadParamRecords(const std::vector<ZELParamInfo>& records) {
    // As with menus, an empty answer keeps the earlier parameters; otherwise the whole list is
    // replaced, not merged.
    if (records.empty()) return;
    paramArray = records;
}

// Const because it changes globals, not the tree. A list already set is kept even after a new menu
// load, until ZELResetMenuGlobals clears it.
void ZELMenuTree::fillTitleListsOnce() const {
    ZELRequest_LogonMenu builder;
    if (!NewsMainTitles) NewsMainTitles = builder.setNewsMainTitles();
    if (!F10MainTitles) F10MainTitles = builder.setF10MainTitles();
    if (!JJF10MainTitles) JJF10MainTitles = builder.setJJF10MainTitles();
    if (!QZF10MainTitles) QZF10MainTitles = builder.setQZF10MainTitles();
    if (!ZQF10MainTitles) ZQF10MainTitles = builder.setZQF10MainTitles();
    if (!ZdMainTitles) ZdMainTitles = builder.setZdMainTitles();
    if (!ZdJbmTitles) ZdJbmTitles = builder.setZdJbmTitles();
    if (!ZdJsmTitles) ZdJsmTitles = builder.setZdJsmTitles();
    if (!ZdJgTitles) ZdJgTitles = builder.setZdJgTitles();
}

// The first entry wins when a key is repeated. The result points into paramArray, so it must not
// be kept across a load, a reset or any other change of that list.
const ZELParamInfo* ZELMenuTree::paramNamed(const std::string& key) const {
    if (!paramArray) return nullptr;
    for (const auto& p : *paramArray)
        if (p.sys_conf_key == key) return &p;
    return nullptr;
}

std::optional<std::string> ZELMenuTree::linkOfMenu(std::int32_t menuId) const {
    if (!menuAllArray) return std::nullopt;
    for (const auto& m : *menuAllArray) {
        if (m->cm_menu_id != menuId) continue;
        // The first menu with the id decides: an empty link gives no value, and later menus with
        // the same id are not tried.
        if (m->cm_menu_link.empty()) return std::nullopt;
        return m->cm_menu_link;
    }
    return std::nullopt;
}

std::optional<std::string> ZELMenuTree::linkOfSubMenu(std::int32_t menuId, std::int32_t submenuId) const {
    if (!menuArray) return std::nullopt;
    for (const auto& top : *menuArray) {
        // A top menu without children is passed over, so the search goes on to another of the same
        // id.
        if (top->cm_menu_id != menuId || top->subMenu.empty()) continue;
        // Unlike linkOfMenu, a child found with an empty link returns that empty text, not an
        // absent value.
        for (const auto& child : top->subMenu)
            if (child->cm_menu_pid == menuId && child->cm_menu_id == submenuId) return child->cm_menu_link;
    }
    return std::nullopt;
}
