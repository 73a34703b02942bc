// The server menu browser against the demo server.
#include "GridFirmsimSupport.h"

#include "market/kpGridController.h"
#include "market/kpMenuController.h"
#include "shell/MyColor.h"

namespace {

using markettest::GridFirmsimTest;

// Searches the shared manager's flat menu array and returns the first entry with this id. An array
// that is not there, a null entry or an unknown id all lead to nullptr, so a caller that needs the
// menu has to check for it.
std::shared_ptr<ZELMenuInfo> menuWithId(std::int32_t id) {
    if (const auto& all = ZELManager::sharedZELManager().menuAllArray())
        for (const auto& m : *all)
            if (m && m->cm_menu_id == id) return m;
    return nullptr;
}

class MenuControllerTest : public GridFirmsimTest {};

TEST_F(MenuControllerTest, ListsChildrenAndOpensAListWithoutAnimation) {
    auto menu = std::make_shared<kpMenuController>();
    menu->setMenuInfo(menuWithId(PhlistMenuId));
    auto nav = show(menu);
    ASSERT_EQ(menu->tableTitles().size(), 2u);
    EXPECT_EQ(menu->tableTitles()[0]->cm_menu_name, "沪深A股涨幅");
    menu->selectRow(0);
    // The stack is read straight after selectRow, with no step of the virtual clock between them,
    // so the push must be complete when the call returns.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* grid = dynamic_cast<kpGridController*>(nav->viewControllers().back().get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->groupId(), 21);
    EXPECT_FALSE(grid->bNOsplit());
}

TEST_F(MenuControllerTest, ARowTappedAndLeftIsNoLongerLitOnReturnAndTheScreenIsDarkThrough) {
    auto menu = std::make_shared<kpMenuController>();
    menu->setMenuInfo(menuWithId(PhlistMenuId));
    auto nav = show(menu);
    phone->window->layoutTree();
    EXPECT_EQ(menu->view()->backgroundColor(), MyColor::rgbBackGround());
    ASSERT_TRUE(phone->driver->tap(phone->driver->findByText("沪深A股涨幅")));
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // The row stays selected while the list covers the menu. This is checked first because the
    // later check for no selection would prove nothing if the tap had not selected the row.
    EXPECT_TRUE(menu->tableView()->indexPathForSelectedRow());
    nav->popViewControllerAnimated(false);
    phone->window->layoutTree();
    // The table's selection and the cell's own highlight are checked separately, since a cell
    // could stay lit after the table has dropped its selection.
    EXPECT_FALSE(menu->tableView()->indexPathForSelectedRow());
    auto* cell = menu->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->showsSelection());
}

TEST_F(MenuControllerTest, FundCompanyMenuAsksOnceForItsNames) {
    auto menu = std::make_shared<kpMenuController>();
    menu->setMenuInfo(menuWithId(OpenfundcolistMenuId));
    auto nav = show(menu);
    EXPECT_TRUE(manager.requestQueue().empty()); // the names are asked for on a delayed call
    // Moves the virtual clock far enough for the delayed call to run. The reply then comes from
    // the demo server, which is why a wait follows.
    phone->advance(0.1);
    ASSERT_TRUE(waitFor([&] { return menu->tableTitles_jjlb().size() == 3; }));
    EXPECT_EQ(menu->tableTitles_jjlb()[0], "演示基金管理公司");
    // The server's log is counted rather than the names, because a second request would bring the
    // same three names and go unnoticed in the table.
    EXPECT_EQ(server.log().entriesFor("504", "36").size(), 1u);
    // Row 1 is the second company, so the name checked below shows that the list opened takes its
    // title from the tapped row.
    menu->selectRow(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* grid = dynamic_cast<kpGridController*>(nav->viewControllers().back().get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->menuType(), 2);
    EXPECT_TRUE(grid->bNOsplit());
    EXPECT_EQ(grid->groupName(), "示例资产管理公司");
}

TEST_F(MenuControllerTest, FailedCompanyListShowsAnAlertAndStaysEmpty) {
    firmsim::Fault fail(firmsim::FaultMode::Failure);
    // The fault is added before the menu is shown, so it is in place when the delayed request for
    // the company names goes out.
    server.faults().add(firmsim::FaultPlan::Entry{fail, "504", "36", 4, false});
    auto menu = std::make_shared<kpMenuController>();
    menu->setMenuInfo(menuWithId(OpenfundcolistMenuId));
    show(menu);
    phone->advance(0.1);
    ASSERT_TRUE(waitFor([&] { return !phone->driver->modals().empty(); }));
    const auto alert = phone->driver->modals().back();
    EXPECT_EQ(alert.title, "读取列表失败");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"关闭"});
    EXPECT_TRUE(menu->tableTitles_jjlb().empty());
}

TEST_F(MenuControllerTest, ColumnListRowsDoNotSplitAndKeyIndicesKeepListStyle) {
    auto& tree = ZELMenuTree::shared();
    // Works on a copy of the shared tree's array. Entries added through the helper below reach the
    // menu only once the copy is assigned back, which must happen before the controller is given
    // its menu.
    auto all = *tree.menuAllArray;
    auto add = [&](std::int32_t id, std::int32_t pid, std::string name, std::string link) {
        auto m = std::make_shared<ZELMenuInfo>();
        m->cm_menu_id = id;
        m->cm_menu_pid = pid;
        m->cm_menu_name = std::move(name);
        m->cm_menu_link = std::move(link);
        all.push_back(m);
        return m;
    };
    auto sectors = menuWithId(BlocklistMenuId);
    ASSERT_NE(sectors, nullptr);
    // The new entry goes to the end of the array with the sector menu as its parent, so it becomes
    // row 1, after the existing child with id 41 at row 0.
    add(42, BlocklistMenuId, "重点指数", "list?class=00001&type=0&direct=1&count=15&offset=0");
    tree.menuAllArray = all;
    // The stored style asks for the graph style. The row for the key indices must ignore it and
    // the row for the industries must follow it, so the two checks below expect opposite results
    // from one setting.
    foundation::UserDefaults::standard().setInteger("stocklist_type", 1); // graph style
    auto menu = std::make_shared<kpMenuController>();
    menu->setMenuInfo(sectors);
    auto nav = show(menu);
    ASSERT_EQ(menu->tableTitles().size(), 2u);
    menu->selectRow(1);
    auto* keyIndices = dynamic_cast<kpGridController*>(nav->viewControllers().back().get());
    ASSERT_NE(keyIndices, nullptr);
    EXPECT_FALSE(keyIndices->isFashionStyle());
    EXPECT_EQ(keyIndices->bkId(), 42); // a sector-list row opens its constituents
    nav->popViewControllerAnimated(false);
    menu->selectRow(0);
    auto* industries = dynamic_cast<kpGridController*>(nav->viewControllers().back().get());
    ASSERT_NE(industries, nullptr);
    EXPECT_TRUE(industries->isFashionStyle());
    EXPECT_EQ(industries->bkId(), 41);
}

} // namespace
