#pragma once

#include "quote/ZELInfoDictionary.h"
#include "quote/ZELMenuInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Menu ids named by their links; 0 until a menu load sets them. They keep
// their value for the life of the process.
extern std::int32_t ZxhqMenuId;
extern std::int32_t ZgzsMenuId;
extern std::int32_t DiaglistMenuId;
extern std::int32_t OpenfundcolistMenuId;
extern std::int32_t PhlistMenuId;
extern std::int32_t MorelistMenuId;
extern std::int32_t BlocklistMenuId;
extern std::int32_t F10MenuId;
extern std::int32_t InfolistMenuId;
extern std::int32_t JbmzdlistMenuId;
extern std::int32_t JsmzdlistMenuId;
extern std::int32_t JgrtdlistMenuId;
extern std::int32_t Zqf10MenuId;
extern std::int32_t Qzf10MenuId;
extern std::int32_t Jjf10MenuId;

// Title lists, created and filled once per process by the first menu load.
extern std::optional<ZELInfoList> NewsMainTitles;
extern std::optional<ZELInfoList> F10MainTitles;
extern std::optional<ZELInfoList> JJF10MainTitles;
extern std::optional<ZELInfoList> QZF10MainTitles;
extern std::optional<ZELInfoList> ZQF10MainTitles;
extern std::optional<ZELInfoList> ZdMainTitles;
extern std::optional<ZELInfoList> ZdJbmTitles;
extern std::optional<ZELInfoList> ZdJsmTitles;
extern std::optional<ZELInfoList> ZdJgTitles;

// The function number of article-text requests: the "cont_sfunc=" value of the
// last news-column or research list link built.
extern std::int32_t ArticleFuncNo;
// The same of the last news-column list link built alone: the function the
// news tab's articles, favourites included, ask their texts with (0 until a
// column list was asked for).
extern std::int32_t NewsContentFuncNo;

using ZELMenuList = std::vector<std::shared_ptr<ZELMenuInfo>>;

// The server's menu tree and parameter list as the quote service keeps them.
class ZELMenuTree {
public:
    static ZELMenuTree& shared();

    // Lists exist only after the first load with records.
    std::optional<ZELMenuList> menuAllArray;
    std::optional<ZELMenuList> menuArray;
    std::optional<ZELMenuList> zdMenuArray;
    std::optional<ZELMenuList> zdjbmMenuArray;
    std::optional<ZELMenuList> zdjsmMenuArray;
    std::optional<ZELMenuList> zdjgMenuArray;
    std::optional<std::vector<std::string>> gsi_price_Array;
    std::optional<std::vector<std::string>> cex_price_Array;
    std::optional<ZELMenuList> collist_Array;
    std::optional<ZELMenuList> noLink_Array;
    std::optional<std::vector<ZELParamInfo>> paramArray;

    // Whether a menu load has given the top-level menus the screens hang from.
    bool holdsMenus() const { return menuArray && !menuArray->empty(); }

    // Rebuilds the ten menu lists from the menu records in order (nothing
    // changes when there are none).
    void loadMenuRecords(const std::vector<ZELMenuInfo>& records);
    // Replaces the parameter list (nothing changes when there are none).
    void loadParamRecords(const std::vector<ZELParamInfo>& records);
    // Creates the title lists that do not exist yet.
    void fillTitleListsOnce() const;

    // Sets the link ids (and the price lists) for one node.
    void checkIds(std::int32_t menuId, const std::string& link);
    bool is_collist(std::int32_t menuId) const;
    bool is_noLink(std::int32_t menuId) const;
    bool is_gsi_or_cex(std::int32_t menuId) const;

    // First parameter with this key, or null.
    const ZELParamInfo* paramNamed(const std::string& key) const;
    // The link of the first menu with this id among all menus (none when the
    // first match has no link).
    std::optional<std::string> linkOfMenu(std::int32_t menuId) const;
    // The link of the child submenuId of the top menu menuId.
    std::optional<std::string> linkOfSubMenu(std::int32_t menuId, std::int32_t submenuId) const;

    // Forgets everything (tests, and a process that logs on anew).
    void reset();
};

// Resets the link ids, title lists and article function number (tests only).
void ZELResetMenuGlobals();
