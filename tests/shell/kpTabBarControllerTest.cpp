/*
 * Drives the app's main tab controller as a user would, by tapping bar buttons, choosing tabs,
 * posting notifications and turning the phone, and checks which screen, stack, bar and alert
 * result. Tests built on the shared fixture begin with install(), which builds the tabs from a
 * menu list, so hooks that feed the building are set before it. The selected index, the remembered
 * tab to go back to and the pop-up menu live in the controller and carry over from step to step
 * within a test. The closing test checks the plain title tables without a controller.
 */
#include "TabBarTestSupport.h"

#include "shell/QuorvelServices.h"
#include "shell/WatchList.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpFlowCheckController.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpRegInfoController.h"
#include "ui/AlertView.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

namespace {

using tabbartest::menuItem;
using tabbartest::TabBarTest;

// A pushed screen of the shell's base kind.
class DeeperScreen : public kpBaseController {
public:
    bool implementsSendPackage() const override { return false; }
};

// Stands for the stock detail page.
class DetailPage : public ui::ViewController {
public:
    // The page itself allows turning to any side, so a refusal seen in a test comes from the tab
    // controller and not from this page.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::AllButUpsideDown;
    }
};

// With the full menus the indexes are fixed: 0 to 3 have buttons of their own, 5 to 7 are hidden
// quote lists, 8 is the branch map and 9 to 12 are the settings pages, which makes 13 with index
// 4.
TEST_F(TabBarTest, BuildsTheOrdinaryHiddenAndSettingsTabsInOrder) {
    install();
    ASSERT_EQ(tabs->viewControllers().size(), 13u);
    auto* watch = dynamic_cast<kpQuoteListStandIn*>(rootOf(0));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->title(), "我的自选");
    auto* ranking = dynamic_cast<kpQuoteListStandIn*>(rootOf(1));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->menuId(), 20) << "the last phlist item";
    // The hidden quote lists take consecutive menu ids: tab 5 has 31, tab 6 has 32 and tab 7 has
    // 33.
    for (std::int32_t i = 5; i <= 7; ++i)
        EXPECT_EQ(dynamic_cast<kpQuoteListStandIn*>(rootOf(i))->menuId(), 31 + i - 5);
    EXPECT_TRUE(rootOf(8)->hidesBottomBarWhenPushed()) << "the branch map";
    EXPECT_NE(dynamic_cast<kpParamSettingContoller*>(rootOf(9)), nullptr);
    EXPECT_NE(dynamic_cast<kpAboutViewController*>(rootOf(10)), nullptr);
    EXPECT_NE(dynamic_cast<kpRegInfoController*>(rootOf(11)), nullptr);
    EXPECT_NE(dynamic_cast<kpFlowCheckController*>(rootOf(12)), nullptr);
    // Only the four settings pages start out marked as pop-up tabs. The hidden quote lists and the
    // map, 5 to 8, are not marked, and that decides below whether the tab left is remembered.
    for (std::int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(tabs->navigationAt(i)->isTabPop(), i >= 9) << i;
    // Only the menu screens (and the trade login) show the navigation bar.
    EXPECT_TRUE(tabs->navigationAt(0)->isNavigationBarHidden());
    EXPECT_FALSE(tabs->navigationAt(1)->isNavigationBarHidden());
    // Five buttons over the platform bar; the watch list's lit.
    ASSERT_NE(tabs->headView(), nullptr);
    // The bar's frame is given in the controller's view: 49 points high, ending at the bottom
    // edge.
    EXPECT_EQ(tabs->headView()->frame(), gfx::Rect(0, tabs->view()->bounds().height() - 49, 320, 49));
    EXPECT_EQ(tabs->headView()->frame().maxY(), tabs->tabBar().frame().maxY()) << "covers the platform bar";
    EXPECT_EQ(tabs->headView()->subviews().size(), 5u);
    // A button is one point taller than the 49-point bar it sits in.
    EXPECT_EQ(tabs->barButton(4)->frame().height(), 50);
    // Five buttons share 320 points, 64 each, so the third is centred at 2 * 64 + 32 = 160, the
    // middle of the screen.
    EXPECT_EQ(tabs->barButton(2)->center().x, 2 * 64 + 32);
    // A lit button uses the plain picture name, and an unlit one the same kind of name with
    // "-off". Other tests read the selection from this.
    EXPECT_EQ(tabs->barButton(0)->imageForState(ui::ControlState::Normal)->name(), "1_zixuan.png");
    EXPECT_EQ(tabs->barButton(1)->imageForState(ui::ControlState::Normal)->name(), "1_paihang-off.png");
    EXPECT_EQ(kpTabBarController::tab(), tabs.get());
}

// Without the "more" menu the four tabs at 5 to 8 are not built, so the settings pages move down
// by four and the total is 5 + 4 = 9. Code that needs a settings page must therefore ask the
// controller for its index instead of assuming 9 to 12.
TEST_F(TabBarTest, MenusWithoutRankingOrMoreGiveAnEmptyRankingAndSettingsFromFive) {
    install(ZELMenuList{menuItem(5, "行情", "zxhq")});
    ASSERT_EQ(tabs->viewControllers().size(), 9u);
    // The ranking tab is still built when no menu gives it, with menu id 0, so the buttons after
    // it keep their indexes.
    EXPECT_EQ(dynamic_cast<kpQuoteListStandIn*>(rootOf(1))->menuId(), 0);
    EXPECT_NE(dynamic_cast<kpParamSettingContoller*>(rootOf(5)), nullptr);
    // The settings titles still open their own pages; a quote title whose
    // tab the server did not give selects nothing.
    EXPECT_EQ(tabs->indexForMenuTitle("参数设置"), 5);
    // The last settings page is at 12 with full menus and at 12 - 4 = 8 here.
    EXPECT_EQ(tabs->indexForMenuTitle("流量统计"), 8);
    EXPECT_EQ(tabs->indexForMenuTitle("板块分析"), -1);
    // Help is listed in the pop-up menu but has no tab, so its title yields -1 whatever the menus.
    EXPECT_EQ(tabs->indexForMenuTitle("帮助"), -1);
}

// The fifth button opens and closes the menu instead of selecting a tab. The menu object stays
// reachable through popMenu() after closing, so whether it is open is read from its superview and
// not from the pointer.
TEST_F(TabBarTest, TheLogoButtonTogglesThePopupAndATabButtonClosesIt) {
    install();
    ASSERT_TRUE(tapButton(4));
    ASSERT_NE(tabs->popMenu(), nullptr);
    EXPECT_NE(tabs->popMenu()->superview(), nullptr);
    EXPECT_EQ(tabs->popMenu()->tag(), kpTabBarController::kPopMenuTag);
    ASSERT_EQ(tabs->popMenu()->button_array().size(), 2u);
    EXPECT_EQ(tabs->popMenu()->button_array()[0]->currentTitle(), "其他功能");
    EXPECT_EQ(tabs->popMenu()->button_array()[1]->currentTitle(), "设置帮助");
    advance(1);
    driver->renderPng(tabbartest::shotPath("popup.png"));
    // Closing by the logo button is animated: the menu leaves the view tree only after time has
    // passed, hence the advance before the check.
    ASSERT_TRUE(tapButton(4));
    advance(1);
    EXPECT_EQ(tabs->popMenu()->superview(), nullptr);

    ASSERT_TRUE(tapButton(4));
    advance(1);
    // A tab button closes the menu at once. No time is advanced before the superview is checked,
    // unlike after the second logo tap.
    ASSERT_TRUE(tapButton(2));
    EXPECT_EQ(tabs->popMenu()->superview(), nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 2u);
}

// Each row starts on one tab, opens the menu, chooses a title and states the tab selected and the
// index kept to go back to. Only a move to a marked pop-up tab keeps that index: leaving 2 for 12
// keeps 2, while leaving 1 for 5 gives 0, because tab 5 is an ordinary one.
TEST_F(TabBarTest, PopupTitlesSelectTheirTabsAndRememberTheTabLeft) {
    install();
    struct Case {
        const char* title;
        std::int32_t from;
        std::int32_t selected;
        std::int32_t lastBefore;
    } cases[] = {
        {"参数设置", 0, 9, 0}, {"流量统计", 2, 12, 2}, {"板块分析", 1, 5, 0},
        {"身边澄屿", 0, 8, 0}, {"帮助", 3, 3, 0},
    };
    // The rows share one controller, so a row also begins from what the row before left. The 2
    // kept by the second row has to be back at 0 by the third, which the step to ordinary tab 1
    // allows for.
    for (const auto& c : cases) {
        tabs->setSelectedIndex(std::size_t(c.from));
        tabs->moreButtonPressed(nullptr);
        advance(1);
        kpbaseTabItem item;
        item.title = c.title;
        // The delegate call is made directly, with the controller's own menu as sender. The title
        // alone picks the tab, since the item is otherwise left at its defaults.
        tabs->menuBarDidSelectItem(*tabs->popMenu(), item);
        EXPECT_EQ(tabs->popMenu()->superview(), nullptr) << c.title;
        EXPECT_EQ(tabs->selectedIndex(), std::size_t(c.selected)) << c.title;
        EXPECT_EQ(tabs->lastIndexBeforeTrade(), c.lastBefore) << c.title;
    }
    // Between two pop-up tabs the tab to go back to stays.
    tabs->setSelectedIndex(2);
    // From 2 to 9 keeps 2. The step from 9 to 10 must not overwrite it with 9, or the back button
    // would lead to another pop-up page instead of the tab the user came from.
    tabs->setSelectedIndex(9);
    tabs->setSelectedIndex(10);
    EXPECT_EQ(tabs->lastIndexBeforeTrade(), 2);
    // Other menu bars are not the pop-up menu.
    kpMenuBar other;
    kpbaseTabItem item;
    item.title = "参数设置";
    // The sender is compared with the pop-up menu. The title alone would select tab 9, so staying
    // on 10 shows that the call was ignored.
    tabs->menuBarDidSelectItem(other, item);
    EXPECT_EQ(tabs->selectedIndex(), 10u);
}

// Popping of a left tab is put off while a pop-up page is open, because the user may come back.
// Leaving tab 1 for 9 only notes index 1 as waiting; going on to ordinary tab 2 pops tab 1 to its
// root and resets the note to -1.
TEST_F(TabBarTest, LeavingAPopupTabForAnotherOrdinaryTabPopsTheTabLeftBefore) {
    install();
    tabs->setSelectedIndex(1);
    auto* ranking = tabs->navigationAt(1);
    // Held by the test as well as by the stack, so that the screen can still be asked about its
    // state after it was popped.
    auto deeper = std::make_shared<DeeperScreen>();
    ranking->pushViewController(deeper, false);
    tabs->setSelectedIndex(9);
    EXPECT_EQ(kpTabBarController::lastPopIndex(), 1);
    EXPECT_EQ(ranking->viewControllers().size(), 2u) << "a tab left for a pop-up page keeps its stack";

    // Going on to tab 2 settles the waiting pop: the stack of tab 1 shrinks from two screens to
    // one, and the tab to go back to returns to 0.
    ASSERT_TRUE(tapButton(2));
    EXPECT_EQ(ranking->viewControllers().size(), 1u);
    EXPECT_TRUE(deeper->preReleased()) << "a late reply to the popped screen is ignored";
    EXPECT_EQ(kpTabBarController::lastPopIndex(), -1);
    EXPECT_EQ(tabs->lastIndexBeforeTrade(), 0);
}

// Pressing the lit button changes no selection. It only takes the stack from two screens back to
// its root.
TEST_F(TabBarTest, PressingTheSelectedTabsButtonPopsItToItsRoot) {
    install();
    auto* watch = tabs->navigationAt(0);
    watch->pushViewController(std::make_shared<DeeperScreen>(), false);
    ASSERT_TRUE(tapButton(0));
    EXPECT_EQ(watch->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->lastIndexBeforeTrade(), 0);
}

TEST_F(TabBarTest, TheTradeButtonClearsAQuickTradesPopupFlag) {
    install();
    tabs->setSelectedIndex(1);
    // Puts the trade tab in the state a quick trade leaves it in. A press of the trade button must
    // clear the mark, so that the tab is treated as an ordinary one from then on.
    tabs->navigationAt(3)->setIsTabPop(true);
    ASSERT_TRUE(tapButton(3));
    EXPECT_FALSE(tabs->navigationAt(3)->isTabPop());
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(tabs->barButton(3)->imageForState(ui::ControlState::Normal)->name(), "1_jiaoyi.png");
    EXPECT_EQ(tabs->barButton(0)->imageForState(ui::ControlState::Normal)->name(), "1_zixuan-off.png");
}

// Like the trade login: it hides the tab bar as it appears.
class BarHidingLogin : public ui::ViewController {
public:
    // Runs in the middle of the tab switch, before the new tab has been laid out. The static
    // accessor is tested for null because the screen has no other link to the controller.
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
    }
};

// A quick trade opens the trade tab as a pop-up tab from a tab whose pushed
// page hid the bar (that tab keeps its stack). The login asks for the bar
// hidden while the switch still lays the trade tab out; it is hidden once
// the switch is done, or it would cover the login's button.
TEST_F(TabBarTest, TheTradeLoginOpenedFromAPageThatHidTheBarFindsItHidden) {
    auto& makeLogin = QuorvelServices::shared().makeTradeLoginController;
    // Puts the shared factory back when the test ends, also when a failed ASSERT returns early.
    // The first member refers to the slot and the second copies its content, so the object has to
    // be made before the slot is overwritten.
    struct Restore {
        std::function<std::shared_ptr<ui::ViewController>()>& slot;
        std::function<std::shared_ptr<ui::ViewController>()> saved;
        ~Restore() { slot = saved; }
    } restore{makeLogin, makeLogin};
    makeLogin = [] { return std::make_shared<BarHidingLogin>(); };
    // Comes after the factory is replaced, so that the trade tab gets the bar-hiding login
    // whenever its root is made.
    install();
    auto page = std::make_shared<DeeperScreen>();
    page->setHidesBottomBarWhenPushed(true);
    tabs->navigationAt(0)->pushViewController(page, false);
    // Hiding the bar for a pushed page takes effect by the time of this layout. The assertion
    // below makes sure the switch really starts with a hidden bar.
    window->layoutTree();
    ASSERT_TRUE(tabs->tabBar().isHidden());

    // The mark is set before the switch: moving to a pop-up tab lets tab 0 keep its pushed page,
    // while an ordinary switch would not be this case.
    tabs->navigationAt(3)->setIsTabPop(true);
    tabs->setSelectedIndex(3);
    window->layoutTree();
    ASSERT_EQ(tabs->selectedIndex(), 3u);
    ASSERT_NE(dynamic_cast<BarHidingLogin*>(tabs->rootOfTab(3)), nullptr);
    EXPECT_EQ(tabs->navigationAt(0)->topViewController(), page.get()) << "the tab left keeps its page";
    EXPECT_TRUE(tabs->tabBar().isHidden());
    EXPECT_TRUE(tabs->headView()->isHidden());
    // With the bar hidden the trade tab's view reaches the bottom edge, so no strip is left where
    // the bar was.
    EXPECT_EQ(tabs->navigationAt(3)->view()->frame().maxY(), tabs->view()->bounds().maxY());
}

TEST_F(TabBarTest, OnlyTheStockDetailPageRotates) {
    // The controller learns through this hook which screen counts as the detail page; the tests
    // here recognise it by its type.
    TabRoots().isStockDetailPage = [](const ui::ViewController& c) {
        return dynamic_cast<const DetailPage*>(&c) != nullptr;
    };
    install();
    // The orientations offered include landscape even now. It is shouldAutorotate() that keeps the
    // list upright, and its answer follows the top screen of the selected tab.
    EXPECT_FALSE(tabs->shouldAutorotate());
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::AllButUpsideDown);
    tabs->navigationAt(0)->pushViewController(std::make_shared<DetailPage>(), false);
    EXPECT_TRUE(tabs->shouldAutorotate());
    // A pop-up tab is asked through the "more" stack it is shown on.
    tabs->setSelectedIndex(10);
    // The detail page is still on top of tab 0, but the about page is the one on screen, so
    // turning is refused again.
    EXPECT_FALSE(tabs->shouldAutorotate());
    EXPECT_NE(dynamic_cast<kpAboutViewController*>(tabs->moreNavigationController().topViewController()),
              nullptr);
}

TEST_F(TabBarTest, TheDetailPageTurnsAndAnotherTabTurnsBackToPortrait) {
    TabRoots().isStockDetailPage = [](const ui::ViewController& c) {
        return dynamic_cast<const DetailPage*>(&c) != nullptr;
    };
    install();
    auto& app = ui::Application::sharedApplication();
    // The same turn is tried twice. Here the watch list is on top and the turn is refused; below,
    // with the detail page pushed, it is accepted.
    driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(tabs->isPortrait()) << "the watch list stays upright";
    tabs->navigationAt(0)->pushViewController(std::make_shared<DetailPage>(), false);
    // Opened before the turn so that its closing can be seen.
    tabs->moreButtonPressed(nullptr);
    driver->rotate(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_FALSE(tabs->isPortrait());
    EXPECT_TRUE(app.isStatusBarHidden());
    EXPECT_EQ(tabs->popMenu()->superview(), nullptr) << "turning closes the pop-up menu";
    // Leaving the detail page must undo the turn itself: the device is still held sideways, yet
    // the screens, the status bar's orientation and its visibility all return to upright.
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(tabs->isPortrait());
    EXPECT_EQ(app.statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(app.isStatusBarHidden());
}

// The page's back button uses the tab kept when the pop-up tab was entered: from 2 to 10 and back
// to 2, where the button of tab 2 must be lit again.
TEST_F(TabBarTest, APopupPagesBackButtonReturnsToTheTabItCameFrom) {
    install();
    tabs->setSelectedIndex(2);
    tabs->setSelectedIndex(10);
    auto* about = dynamic_cast<kpAboutViewController*>(tabs->moreNavigationController().topViewController());
    ASSERT_NE(about, nullptr);
    about->backButtonTouched();
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(tabs->barButton(2)->imageForState(ui::ControlState::Normal)->name(), "1_fuwu.png");
}

// Each row posts a transfer notification, takes the request it queued, answers it and reads the
// alert. The order of the rows matters: the first download stores the list that the third row,
// whose write fails, must fall back to.
TEST_F(TabBarTest, WatchListTransferRequestsAndTheirAlerts) {
    install();
    struct Case {
        const char* notification;
        bool ok;
        const char* message;
        bool storeFails = false; // the settings file cannot be written
    } cases[] = {
        {"downloadzxg_content", true, "下载自选成功！"},
        {"downloadzxg_content", false, "下载自选失败！"},
        // A downloaded list the phone could not keep is not told as
        // downloaded: the watch list is back as stored.
        {"downloadzxg_content", true, "本机无法保存自选股（存储空间已满），请处理后重试", true},
        {"uploadzxg_content", true, "上传自选成功！"},
        {"uploadzxg_content", false, "上传自选失败！"},
    };
    auto codes = [] {
        std::vector<std::string> out;
        for (const auto& s : WatchList())
            out.push_back(s.quoteCode());
        return out;
    };
    // A quote code joins code and market with a dot: code 600128 on market 2 reads "600128.2".
    const std::vector<std::string> stored = {"600128.2"}; // by the first download
    int updates = 0;
    foundation::NotificationCenter::defaultCenter().addObserver(this, "updateZxg_content", nullptr,
                                                                [&](const foundation::Notification& n) {
                                                                    // The notice must name the tab controller as its
                                                                    // sender.
                                                                    EXPECT_EQ(n.object, tabs.get());
                                                                    ++updates;
                                                                });
    for (const auto& c : cases) {
        foundation::NotificationCenter::defaultCenter().post(c.notification);
        const bool download = std::string(c.notification) == "downloadzxg_content";
        auto request = queued(download ? "ZELRequestDownLoad" : "ZELRequestUpLoad");
        ASSERT_NE(request, nullptr) << c.message;
        std::shared_ptr<ZELBaseResponse> response;
        if (!c.ok) {
            // The answer's own text "x" must not reach the user. The alert shows the fixed failure
            // message of the row.
            response = ZELBaseResponse::failure("x");
        } else if (download) {
            response = std::make_shared<ZELResponse_DownLoad>();
            // What the reading of a download does to the list.
            WatchList() = {c.storeFails ? stockSelf("600142", 2, 0, std::string("海岚港务"))
                                        : stockSelf("600128", 2, 0, std::string("远川电气"))};
        } else {
            response = std::make_shared<ZELResponse_UpLoad>();
        }
        // Write failures are switched on only around the answer, after the list was changed in
        // memory. This gives a list that was read but cannot be kept, and the 0 afterwards lets
        // later rows save again.
        if (c.storeFails) foundation::failFileWritesForTesting(foundation::UserDefaults::standard().path(), 1);
        answer(*request, response);
        foundation::failFileWritesForTesting(foundation::UserDefaults::standard().path(), 0);
        // In the failing row memory briefly holds 600142, but the list must read 600128.2 again.
        // Without the fallback the screen would show stocks that are gone at the next start.
        if (download && c.ok)
            EXPECT_EQ(codes(), c.storeFails ? stored : std::vector<std::string>{"600128.2"});
        auto modals = driver->modals();
        ASSERT_FALSE(modals.empty());
        EXPECT_EQ(modals.back().title, "温馨提示");
        EXPECT_EQ(modals.back().message, c.message);
        EXPECT_EQ(modals.back().buttons, std::vector<std::string>{"关闭"});
        // Closes the alert, so that the next row's alert is the one found at the back.
        driver->tapModalButton(0);
    }
    // Counted over all five rows, three of them downloads, so a notice sent once too often fails
    // as well as a missing one.
    EXPECT_EQ(updates, 2) << "the list shown follows the stored one";
    // The observer writes to a local variable of this test, so it has to be removed before the
    // body returns.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// Takes a picture of five screens for a person to look at. Only the success of the rendering is
// checked, and the tree is laid out after each switch so that the picture shows the settled
// frames.
TEST_F(TabBarTest, ScreensLookLikeAPhoneApp) {
    install();
    window->layoutTree();
    EXPECT_TRUE(driver->renderPng(tabbartest::shotPath("watchlist.png")));
    tabs->setSelectedIndex(9);
    window->layoutTree();
    EXPECT_TRUE(driver->renderPng(tabbartest::shotPath("params.png")));
    tabs->setSelectedIndex(10);
    window->layoutTree();
    EXPECT_TRUE(driver->renderPng(tabbartest::shotPath("about.png")));
    tabs->setSelectedIndex(11);
    window->layoutTree();
    EXPECT_TRUE(driver->renderPng(tabbartest::shotPath("reginfo.png")));
    tabs->setSelectedIndex(12);
    window->layoutTree();
    EXPECT_TRUE(driver->renderPng(tabbartest::shotPath("flow.png")));
    // The last page selected is the traffic page, so its clear button must be found in the dumped
    // tree.
    std::string dump = driver->dumpTree();
    EXPECT_NE(dump.find("清空流量数据"), std::string::npos);
}

// Types 1, 2 and 7 are the button bar and the two pages of the pop-up menu. TabIndexForMenuTitle()
// needs no controller and gives the place in the full set of tabs, such as 11, where a controller
// with fewer menus answers with a shifted index. Titles of the button bar give -1.
TEST(TabItemLists, ListsAndTitles) {
    auto names = [](const std::vector<std::shared_ptr<kpbaseTabItem>>& items) {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i->title);
        return out;
    };
    EXPECT_EQ(names(tabItemsForMenuType(1)),
              (std::vector<std::string>{"我的自选", "综合排名", "客户服务", "委托交易"}));
    EXPECT_EQ(names(tabItemsForMenuType(2)),
              (std::vector<std::string>{"板块分析", "基金超市", "全球市场", "身边澄屿"}));
    EXPECT_EQ(names(tabItemsForMenuType(7)),
              (std::vector<std::string>{"参数设置", "版本信息", "注册信息", "流量统计", "帮助"}));
    // Entries are paired by position and the shorter list sets the count: one against two gives
    // one item.
    EXPECT_EQ(tabItemsFromArrays({"a"}, {"x", "y"}).size(), 1u) << "no item where the prefixes end first";
    EXPECT_EQ(TabIndexForMenuTitle("注册信息"), 11);
    EXPECT_EQ(TabIndexForMenuTitle("我的自选"), -1);
}

} // namespace
