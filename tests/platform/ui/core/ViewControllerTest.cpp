/*
 * Checks how navigation, tab and modal containers show, hide, rotate and unload the pages inside
 * them. Each page writes its name and the callback into one log, and the tests compare whole
 * sequences, so a change in the order of callbacks fails as surely as a missing one. The log
 * belongs to the fixture and is reached through a global pointer that is set before each fixture
 * test and cleared after it. Many tests clear the log once the setup is done, to leave only the
 * step under test. The last test stands apart and passes first responder status between bare
 * views.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Points at the running fixture's log and is null between tests, in which case note writes
// nothing.
std::vector<std::string>* gLog = nullptr;

// A page that reports its life cycle. It is portrait only unless rotates is set, and its two
// orientation answers are kept in agreement.
struct Page : ViewController {
    explicit Page(std::string name, bool rotates = false) : name(std::move(name)), rotates(rotates) {
        // The parameter hides the member and has already been moved from, so the title must be
        // read through this.
        setTitle(this->name);
    }
    std::string name;
    bool rotates;
    void note(const std::string& what) {
        if (gLog) gLog->push_back(name + ":" + what);
    }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void viewDidUnload() override { note("unload"); }
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override {
        return rotates || o == InterfaceOrientation::Portrait;
    }
    InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return rotates ? InterfaceOrientationMask::All : InterfaceOrientationMask::Portrait;
    }
    void willRotateToInterfaceOrientation(InterfaceOrientation, double) override { note("willRotate"); }
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation, double) override {
        note("willAnimate");
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation) override { note("didRotate"); }
};

class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplication().resetForTesting();
        gLog = &log;
        window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    // The order matters: the window goes first, then the poll runs releases that were put off, and
    // only then is the log detached, so that a late callback still finds a live log.
    void TearDown() override {
        window.reset();
        foundation::RunLoop::main().poll();
        gLog = nullptr;
    }
    std::vector<std::string> log;
    std::unique_ptr<Window> window;
};

TEST_F(Controllers, PushAndPopRunTheLifeCycleInOrderAndTheBackButtonPops) {
    auto root = std::make_shared<Page>("A");
    auto nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    // Making the controller the root loads and shows its page before the call returns.
    EXPECT_EQ(log, (std::vector<std::string>{"A:load", "A:willAppear", "A:didAppear"}));
    log.clear();

    auto second = std::make_shared<Page>("B");
    std::weak_ptr<Page> weakSecond = second;
    nav->pushViewController(second, true);
    // With the local reference gone, the navigation stack is what keeps the page alive, so
    // weakSecond can show later that the pop let go of it.
    second.reset();
    // The callbacks of the two pages interleave: both will calls come before both did calls, and
    // the leaving page goes first in each pair. Although the push is animated, they have all run
    // by the time it returns.
    EXPECT_EQ(log, (std::vector<std::string>{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                                             "B:didAppear"}));
    EXPECT_EQ(nav->topViewController()->navigationController(), nav.get());
    // A covered page stays on the stack, but its view is taken out of the hierarchy.
    EXPECT_EQ(root->view()->superview(), nullptr);
    log.clear();

    TestDriver driver(window.get());
    BarButtonView* back = nav->navigationBar().backButtonView();
    ASSERT_NE(back, nullptr);
    // The back button carries the title of the page underneath, not of the one on screen.
    EXPECT_EQ(back->displayedText(), "A");
    // The bar needs a layout pass first, so that the tap aims at the button's final place.
    window->layoutTree();
    EXPECT_TRUE(driver.tap(back));
    EXPECT_EQ(log,
              (std::vector<std::string>{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The popped page may be held until the loop turns, so it can only be expected to be gone
    // after this.
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(weakSecond.expired());
}

TEST_F(Controllers, PopToRootReturnsThePoppedAndTheRootCannotBePopped) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<Page>("A"));
    window->setRootViewController(nav);
    nav->pushViewController(std::make_shared<Page>("B"), false);
    nav->pushViewController(std::make_shared<Page>("C"), false);
    // Popped pages come back in stack order, lowest first: B at 0 and C at 1.
    const auto popped = nav->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(static_cast<Page&>(*popped[0]).name, "B");
    // With only the root left there is nothing to pop. The call returns null and leaves both the
    // stack and the bar items at one.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    EXPECT_EQ(static_cast<Page*>(nav->topViewController())->name, "A");
    EXPECT_EQ(nav->navigationBar().items().size(), 1u);
}

TEST_F(Controllers, TabsSwitchAppearanceAndHideTheBarForPushedPages) {
    auto tabs = std::make_shared<TabBarController>();
    auto navA = std::make_shared<NavigationController>(std::make_shared<Page>("A"));
    auto b = std::make_shared<Page>("B");
    tabs->setViewControllers({navA, b});
    window->setRootViewController(tabs);
    log.clear();
    // B loads here and not when the tabs were set, because a tab's view is created on first
    // selection. The appearance calls then run in the same order as in a push.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                                             "B:didAppear"}));
    EXPECT_EQ(b->tabBarController(), tabs.get());
    tabs->setSelectedIndex(0);
    auto pushed = std::make_shared<Page>("P");
    // Set before the push, as the bar is hidden in the course of it.
    pushed->setHidesBottomBarWhenPushed(true);
    navA->pushViewController(pushed, false);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    // With the bar gone the tab's content takes the full height, and popping the page brings the
    // bar back.
    EXPECT_EQ(navA->view()->frame().height(), tabs->view()->bounds().height());
    navA->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(Controllers, TabsBeyondTheBarGoToTheMoreList) {
    auto tabs = std::make_shared<TabBarController>();
    std::vector<std::shared_ptr<ViewController>> pages;
    // Six pages do not fit a bar of five items. The first four keep their own item, the fifth item
    // becomes 更多, and the pages at index 4 and 5 move behind it.
    for (const char* n : {"1", "2", "3", "4", "5", "6"})
        pages.push_back(std::make_shared<Page>(n));
    tabs->setViewControllers(pages);
    window->setRootViewController(tabs);
    ASSERT_EQ(tabs->tabBar().items().size(), 5u);
    EXPECT_EQ(tabs->tabBar().items()[4]->title(), "更多");
    // An index past the bar is still valid: it opens the page directly on top of the More
    // controller's stack.
    tabs->setSelectedIndex(5);
    EXPECT_EQ(tabs->moreNavigationController().topViewController(), pages[5].get());
    EXPECT_EQ(pages[5]->tabBarController(), tabs.get());
    // Selecting the More item itself goes back to the list, where the pages beyond the bar appear
    // as rows with their titles.
    tabs->setSelectedIndex(TabBarController::kMoreIndex);
    TestDriver driver(window.get());
    window->layoutTree();
    View* row = driver.findByText("5");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(driver.tap(row));
    // The selected index counts in the full list of pages, so page 5 reports 4, the same number as
    // the position of the More item.
    EXPECT_EQ(tabs->selectedIndex(), 4u);
    EXPECT_EQ(tabs->moreNavigationController().topViewController(), pages[4].get());
}

TEST_F(Controllers, ANavigationTabBeyondTheBarLendsItsStackToTheMoreList) {
    auto tabs = std::make_shared<TabBarController>();
    std::vector<std::shared_ptr<ViewController>> pages;
    for (const char* n : {"1", "2", "3", "4", "5"})
        pages.push_back(std::make_shared<Page>(n));
    auto menuRoot = std::make_shared<Page>("menu");
    // A navigation controller as the sixth tab would put one navigation bar inside another under
    // More, so its pages are moved onto the More stack while it is selected.
    auto hidden = std::make_shared<NavigationController>(menuRoot);
    pages.push_back(hidden);
    tabs->setViewControllers(pages);
    window->setRootViewController(tabs);
    tabs->setSelectedIndex(5);
    NavigationController& more = tabs->moreNavigationController();
    EXPECT_EQ(more.topViewController(), menuRoot.get()); // one bar, one stack
    EXPECT_EQ(menuRoot->navigationController(), &more);
    // While the stack is on loan the page's navigationController is the More controller, so this
    // push lands there and not on hidden.
    menuRoot->navigationController()->pushViewController(std::make_shared<Page>("list"), false);
    tabs->setSelectedIndex(0);
    // Choosing another tab returns the pages, including the one pushed meanwhile: menu and list
    // make two. The More controller keeps just one page.
    ASSERT_EQ(hidden->viewControllers().size(), 2u); // the stack went home
    EXPECT_EQ(hidden->viewControllers()[0], menuRoot);
    EXPECT_EQ(menuRoot->navigationController(), hidden.get());
    EXPECT_EQ(more.viewControllers().size(), 1u);
}

TEST_F(Controllers, ABarHiddenByHandStaysHiddenAcrossLayouts) {
    auto tabs = std::make_shared<TabBarController>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<Page>("A"));
    tabs->setViewControllers({nav, std::make_shared<Page>("B")});
    window->setRootViewController(tabs);
    ASSERT_EQ(tabs->view()->subviews().size(), 2u);
    // The bar is the last subview and therefore lies above the content.
    EXPECT_EQ(tabs->view()->subviews()[1].get(), &tabs->tabBar());
    tabs->tabBar().setHidden(true); // as the shell's own bar does
    // P does not ask for the bar to be hidden. Neither the push nor the explicit layout may bring
    // the bar back, and the content must keep using its room.
    nav->pushViewController(std::make_shared<Page>("P"), false);
    tabs->layoutContent();
    EXPECT_TRUE(tabs->tabBar().isHidden());
    EXPECT_EQ(nav->view()->frame().height(), tabs->view()->bounds().height());
}

TEST_F(Controllers, PresentAndDismissCoverTheScreen) {
    auto a = std::make_shared<Page>("A");
    window->setRootViewController(a);
    log.clear();
    auto m = std::make_shared<Page>("M");
    bool shown = false;
    // The completion has run before the call returns, even with animation on, so shown can be
    // checked at once.
    a->presentViewController(m, true, [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->subviews().back().get(), m->view());
    EXPECT_EQ(m->presentingViewController(), a.get());
    // The request is made on the presented page but must also clear the link held by the
    // presenting one.
    m->dismissModalViewControllerAnimated(true); // from the presented one
    EXPECT_EQ(a->presentedViewController(), nullptr);
    // The order differs from a push: the covering page finishes appearing before the covered one
    // finishes disappearing. On the way back M likewise completes its exit before A completes its
    // return.
    EXPECT_EQ(log, (std::vector<std::string>{"M:load", "A:willDisappear", "M:willAppear", "M:didAppear",
                                             "A:didDisappear", "M:willDisappear", "A:willAppear",
                                             "M:didDisappear", "A:didAppear"}));
}

TEST_F(Controllers, RotationAsksTheScreenOnTopAndTellsTheWholeChain) {
    auto portraitOnly = std::make_shared<Page>("T");
    auto nav = std::make_shared<NavigationController>(portraitOnly);
    window->setRootViewController(nav);
    log.clear();
    TestDriver driver(window.get());
    driver.rotate(InterfaceOrientation::LandscapeLeft);
    // The page on top refuses landscape, so not even willRotate is sent.
    EXPECT_TRUE(log.empty()); // trade screens are portrait only
    auto chart = std::make_shared<Page>("K", true);
    nav->pushViewController(chart, false);
    log.clear();
    driver.rotate(InterfaceOrientation::LandscapeLeft);
    // Only the top page decides and reports. The portrait page below neither blocks the turn nor
    // logs anything.
    EXPECT_EQ(log, (std::vector<std::string>{"K:willRotate", "K:willAnimate", "K:didRotate"}));
    EXPECT_EQ(chart->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(Application::sharedApplication().statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
}

TEST_F(Controllers, TheWindowTurnsWithTheRootViewAndKeepsTheStatusBarsRoom) {
    auto chart = std::make_shared<Page>("K", true);
    auto nav = std::make_shared<NavigationController>(chart);
    window->setRootViewController(nav);
    TestDriver driver(window.get());
    auto& app = Application::sharedApplication();
    struct Step {
        InterfaceOrientation to;
        bool statusBarHidden;
        gfx::Rect window, root;
    };
    // The steps run in turn on one window, each starting from the orientation the last one left. A
    // visible status bar takes 20 points off the top of the root view: 480 - 20 = 460 upright and
    // 320 - 20 = 300 on its side. Hidden, it takes nothing.
    const Step steps[] = {
        {InterfaceOrientation::LandscapeLeft, true, {0, 0, 480, 320}, {0, 0, 480, 320}},
        {InterfaceOrientation::LandscapeRight, true, {0, 0, 480, 320}, {0, 0, 480, 320}},
        {InterfaceOrientation::Portrait, false, {0, 0, 320, 480}, {0, 20, 320, 460}},
        {InterfaceOrientation::LandscapeLeft, false, {0, 0, 480, 320}, {0, 20, 480, 300}},
    };
    for (const Step& step : steps) {
        // Set before the turn, so that the layout made by the rotation already knows whether to
        // leave room for the bar.
        app.setStatusBarHidden(step.statusBarHidden, false);
        driver.rotate(step.to);
        EXPECT_EQ(window->frame(), step.window) << int(step.to);
        EXPECT_EQ(nav->view()->frame(), step.root) << int(step.to);
        // A finger anywhere on the turned screen reaches the page.
        EXPECT_NE(window->hitTest({step.window.width() - 2, step.window.height() - 2}, nullptr), nullptr);
    }
}

TEST_F(Controllers, MemoryWarningUnloadsOnlyViewsOffScreen) {
    auto tabs = std::make_shared<TabBarController>();
    auto a = std::make_shared<Page>("A"), b = std::make_shared<Page>("B");
    tabs->setViewControllers({a, b});
    window->setRootViewController(tabs);
    // Visiting B and coming back leaves its view loaded but off screen, which is the state the
    // warning is meant to clear.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    log.clear();
    Application::sharedApplication().receiveMemoryWarning();
    EXPECT_EQ(log, std::vector<std::string>{"B:unload"});
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_FALSE(b->isViewLoaded());
    tabs->setSelectedIndex(1);
    // Entry 0 is the unload, so entry 1 shows that selecting the tab again rebuilds the view and
    // calls viewDidLoad a second time.
    EXPECT_EQ(log.at(1), "B:load");
}

TEST(Responders, FirstResponderHandsOverOnlyWhenTheHolderAgrees) {
    struct Field : View {
        bool mayResign = true;
        bool canBecomeFirstResponder() const override { return true; }
        bool canResignFirstResponder() const override { return mayResign; }
    };
    auto a = View::create<Field>(), b = View::create<Field>();
    EXPECT_TRUE(a->becomeFirstResponder());
    a->mayResign = false;
    // The holder is asked first. As a refuses to resign, b's request fails and a keeps the role.
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    a->mayResign = true;
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    b.reset(); // a destroyed first responder leaves none behind
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    // A plain view declines the role unless it overrides canBecomeFirstResponder.
    EXPECT_FALSE(View().becomeFirstResponder());
}

} // namespace
} // namespace ui
