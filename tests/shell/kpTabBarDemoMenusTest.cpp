/*
 * Checks that the menus served by the demo data are enough to build the complete set of tabs. The
 * records are decoded from the demo's answer, loaded into the shared menu tree and handed to the
 * tab controller; then every quote entry of the pop-up menu is chosen in turn. Loading works on
 * global state, so the menu ids are saved first and written back at the end.
 */
#include "TabBarTestSupport.h"

#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "kit/ZELTCRS.h"
#include "shell/kpMenuBar.h"

namespace {

using tabbartest::TabBarTest;

// The demo server's menu answer read the way the log-on reads it.
std::vector<ZELMenuInfo> demoMenuRecords() {
    std::vector<ZELMenuInfo> records;
    auto sets = ZELTCRS::buildMuTableTCRSWithData(firmsim::joinSets(firmsim::demo::menuSets()));
    // An answer without a readable first table, or without rows, gives an empty list and not an
    // error.
    if (!sets || sets->empty() || !(*sets)[0]) return records;
    ZELTCRS& menus = *(*sets)[0];
    if (!menus.fetchFirst()) return records;
    // fetchFirst() already stands on the first row, so a row is read before fetchNext() moves on;
    // a plain while loop on fetchNext() would lose the first menu.
    do {
        ZELMenuInfo m;
        m.cm_menu_name = menus.toStringWithFieldName("cm_menu_name");
        m.cm_menu_link = menus.toStringWithFieldName("cm_menu_link");
        m.cm_menu_id = menus.toIntWithFieldName("cm_menu_id");
        m.cm_menu_ishide = menus.toIntWithFieldName("cm_menu_ishide");
        m.cm_menu_pid = menus.toIntWithFieldName("cm_menu_pid");
        records.push_back(std::move(m));
    } while (menus.fetchNext());
    return records;
}

// The demo's "more" menu gives the hidden quote tabs and the branch map, so
// every entry of the pop-up menu's quote page selects a tab.
TEST_F(TabBarTest, TheDemoMenusGiveEveryHiddenTab) {
    // Pointers to the global ids, so that one list serves both to save the values and to write
    // them back in the same order.
    std::int32_t* ids[] = {&ZxhqMenuId,     &ZgzsMenuId,      &DiaglistMenuId,  &OpenfundcolistMenuId,
                           &PhlistMenuId,   &MorelistMenuId,  &BlocklistMenuId, &F10MenuId,
                           &InfolistMenuId, &JbmzdlistMenuId, &JsmzdlistMenuId, &JgrtdlistMenuId,
                           &Zqf10MenuId,    &Qzf10MenuId,     &Jjf10MenuId};
    std::vector<std::int32_t> saved;
    for (auto* id : ids)
        saved.push_back(*id);

    auto& tree = ZELMenuTree::shared();
    tree.loadMenuRecords(demoMenuRecords());
    ASSERT_TRUE(tree.menuArray);
    install(tree.menuArray);
    ASSERT_EQ(tabs->viewControllers().size(), 13u);
    const char* titles[] = {"板块分析", "基金超市", "全球市场"};
    for (std::int32_t i = 5; i <= 7; ++i) {
        auto* list = dynamic_cast<kpQuoteListStandIn*>(rootOf(i));
        ASSERT_NE(list, nullptr) << i;
        EXPECT_EQ(list->title(), titles[i - 5]);
    }
    ASSERT_NE(rootOf(8), nullptr);
    EXPECT_EQ(rootOf(8)->title(), "身边澄屿");
    EXPECT_EQ(rootOf(1)->title(), "排行榜");

    for (const char* title : {"板块分析", "基金超市", "全球市场", "身边澄屿"}) {
        // Starts each round from the watch list, so that the tab selected at the end is due to
        // this title and not left from the round before.
        tabs->setSelectedIndex(0);
        tabs->moreButtonPressed(nullptr);
        advance(1);
        ASSERT_NE(tabs->popMenu(), nullptr);
        kpbaseTabItem item;
        item.title = title;
        tabs->menuBarDidSelectItem(*tabs->popMenu(), item);
        EXPECT_EQ(tabs->selectedIndex(), std::size_t(TabIndexForMenuTitle(title))) << title;
        // Tabs 5 to 8 lie beyond the bar's buttons, so their root screen is shown on the "more"
        // stack.
        EXPECT_EQ(tabs->moreNavigationController().topViewController(), rootOf(TabIndexForMenuTitle(title)))
            << title;
    }

    std::size_t k = 0;
    for (auto* id : ids)
        *id = saved[k++];
}

} // namespace
