/*
 * Exercises the shared menu tree and the shared logon state. A test loads flat menu records, each
 * with an id, a parent id and a link, then checks the nested lists, the global menu ids set from
 * links, the lookups by id and the title lists filled from sub-menus. The last test feeds a logon
 * answer through a column reader. This state outlives a single test, so the exact counts need each
 * test to start from cleared state.
 */
#include "QuoteTestState.h"

#include "quote/ZELRequestsConfig.h"

using MenuTreeTest = QuoteStateTest;

TEST_F(MenuTreeTest, NodesArePlacedUnderTopLevelParentsOnly) {
    auto& tree = ZELMenuTree::shared();
    // Parent -1 marks a top-level record. Record 7 goes under 5, but 9 names 7, which is not
    // top-level, so 9 stays only in menuAllArray, which still counts 3.
    tree.loadMenuRecords({menu(5, -1, "a?x=1"), menu(7, 5, "b?y=1"), menu(9, 7, "c?z=1")});
    ASSERT_TRUE(tree.menuArray);
    ASSERT_EQ(tree.menuArray->size(), 1u);
    ASSERT_EQ(tree.menuArray->front()->subMenu.size(), 1u);
    EXPECT_EQ(tree.menuArray->front()->subMenu.front()->cm_menu_id, 7);
    EXPECT_TRUE(tree.menuArray->front()->subMenu.front()->subMenu.empty()); // node 9 is not placed
    EXPECT_EQ(tree.menuAllArray->size(), 3u);
}

TEST_F(MenuTreeTest, LinksSetTheirIds) {
    auto& tree = ZELMenuTree::shared();
    struct Case {
        const char* link;
        std::int32_t* id;
    };
    const Case cases[] = {
        {"zxhq?field=1", &ZxhqMenuId},   {"zgzs?x", &ZgzsMenuId},
        {"diaglist?x", &DiaglistMenuId}, {"openfundcolist?x", &OpenfundcolistMenuId},
        {"phlist", &PhlistMenuId},       {"morelist", &MorelistMenuId},
        {"blocklist", &BlocklistMenuId}, {"f10", &F10MenuId},
        {"infolist", &InfolistMenuId},   {"jbmzdlist", &JbmzdlistMenuId},
        {"jsmzdlist", &JsmzdlistMenuId}, {"jgrtdlist", &JgrtdlistMenuId},
        {"zqf10", &Zqf10MenuId},         {"qzf10", &Qzf10MenuId},
        {"jjf10", &Jjf10MenuId},
    };
    // Ids run from 100 to 114, one per link, so a link that sets another link's global leaves its
    // own without the expected number.
    std::int32_t id = 100;
    for (const auto& c : cases) {
        tree.checkIds(id, c.link);
        EXPECT_EQ(*c.id, id) << c.link;
        ++id;
    }
}

TEST_F(MenuTreeTest, ZxhqWithoutQuestionMarkSetsNothing) {
    ZELMenuTree::shared().checkIds(3, "zxhq");
    EXPECT_EQ(ZxhqMenuId, 0);
    // The new id, 4, shows that this call did the setting and not the earlier one with 3.
    ZELMenuTree::shared().checkIds(4, "zxhq?a=1");
    EXPECT_EQ(ZxhqMenuId, 4);
}

TEST_F(MenuTreeTest, SpecialListsAndPriceLists) {
    auto& tree = ZELMenuTree::shared();
    tree.loadMenuRecords({menu(1, -1, "diaglist?x"), menu(2, 1, "a"), menu(12, -1, "gsi?x=1"),
                          menu(13, -1, "cex?x=1"), menu(20, -1, "collist"), menu(21, 20, "list?x=1"),
                          menu(22, -1, "")});
    EXPECT_EQ(tree.zdMenuArray->size(), 1u);
    EXPECT_TRUE(tree.is_gsi_or_cex(12));
    EXPECT_TRUE(tree.is_gsi_or_cex(13));
    EXPECT_FALSE(tree.is_gsi_or_cex(14));
    EXPECT_TRUE(tree.is_collist(20));
    EXPECT_TRUE(tree.is_noLink(22));
    // The collist's child is in both its top-level parent's list and the collist's own copy.
    ASSERT_EQ(tree.collist_Array->front()->subMenu.size(), 2u);
}

TEST_F(MenuTreeTest, EmptyMenuSetKeepsPreviousLists) {
    auto& tree = ZELMenuTree::shared();
    tree.loadMenuRecords({menu(1, -1, "phlist")});
    tree.loadMenuRecords({});
    ASSERT_TRUE(tree.menuAllArray);
    EXPECT_EQ(tree.menuAllArray->size(), 1u);
}

TEST_F(MenuTreeTest, TitleListsAreFilledOnce) {
    auto& tree = ZELMenuTree::shared();
    // Record 32 passes a trailing 1 and must not get a title, so f10 yields one title from two
    // children.
    tree.loadMenuRecords({menu(30, -1, "f10"), menu(31, 30, "x?a", "公司概况"),
                          menu(32, 30, "y?a", "hidden", 1), menu(40, -1, "infolist"),
                          menu(41, 40, "newslist?cont_sfunc=5", "要闻"), menu(50, -1, "jbmzdlist"),
                          menu(51, 50, "sec?a", "估值")});
    tree.fillTitleListsOnce();
    ASSERT_TRUE(F10MainTitles);
    ASSERT_EQ(F10MainTitles->size(), 1u);
    EXPECT_EQ(F10MainTitles->front().text("name"), "公司概况");
    EXPECT_EQ(F10MainTitles->front().text("id"), "31");
    ASSERT_EQ(NewsMainTitles->size(), 1u);
    ASSERT_EQ(ZdJbmTitles->size(), 1u);
    // No jjf10 menu is loaded, yet the list must be set and empty, not null.
    EXPECT_TRUE(JJF10MainTitles && JJF10MainTitles->empty());

    // This f10 has no children, so a second fill would leave 0 titles; a count of 1 shows that the
    // first fill is kept.
    tree.loadMenuRecords({menu(30, -1, "f10")});
    tree.fillTitleListsOnce();
    EXPECT_EQ(F10MainTitles->size(), 1u);
}

TEST_F(MenuTreeTest, DiagnosisSectionTitlesCarryLinks) {
    auto& tree = ZELMenuTree::shared();
    tree.loadMenuRecords({menu(50, -1, "jbmzdlist"), menu(51, 50, "sec?a", "估值")});
    auto titles = ZELRequest_LogonMenu{}.setZdJbmTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles.front().text("link"), "sec?a");
}

TEST_F(MenuTreeTest, LogonAnswerFillsState) {
    auto& state = ZELLogonState::shared();
    state.applyLogonAnswer(
        [](const char* column) -> std::string {
            // Comparing as std::string compares the text; == on two char pointers would compare
            // addresses.
            const std::string c = column;
            if (c == "session") return "S1";
            if (c == "cont_id") return "7";
            if (c == "phoneNum") return "13800000000";
            return "";
        },
        {9, 5, 7}, 0);
    EXPECT_EQ(state.session, "S1");
    EXPECT_EQ(state.config_id, "7");
    EXPECT_EQ(state.config_version, ""); // a missing column reads as the empty text
    EXPECT_EQ(state.phoneNum, "13800000000");
    // The parts of {9, 5, 7} are joined without zero padding, so not 09:05:07.
    EXPECT_EQ(state.logonTime, "9:5:7");
}
