/*
 * Checks the pop-up menu in two forms: a plain grid of tabs and a grid with page buttons above it.
 * Both place their tabs by the screen's width, slide up from behind a bottom bar over a backdrop
 * that catches taps, and report a chosen tab to a delegate. Time is moved by hand, so the tests
 * can look at the menu in the middle of an animation, where calls to show and dismiss may overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "shell/kpPageTabView.h"
#include "shell/kpTabView.h"
#include "shell/kpViewTabItem.h"
#include "ui/ViewController.h"

namespace {

std::vector<std::shared_ptr<kpbaseTabItem>> viewItems(int n, const std::string& prefix = "item") {
    std::vector<std::shared_ptr<kpbaseTabItem>> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<kpViewTabItem>("pop_cssz");
        item->title = prefix + std::to_string(i);
        items.push_back(item);
    }
    return items;
}

// Keeps the titles in the order chosen; an empty list means that no tab was chosen.
struct Chosen : kpMenuBarDelegate {
    std::vector<std::string> titles;
    void menuBarDidSelectItem(kpMenuBar&, kpbaseTabItem& item) override { titles.push_back(item.title); }
};

// The main tab bar stand-in: a root controller whose view hosts the pop-ups,
// with a bottom bar 48 points high.
class PopupTest : public ::testing::Test {
protected:
    widgettest::PhoneWindow phone;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::View> bottomBar = ui::View::create(gfx::Rect{0, 432, 320, 48});
    Chosen chosen;

    void SetUp() override {
        // The controller must be the window's root, since a menu shown without a host looks for
        // one itself.
        phone.window->setRootViewController(root);
        root->view()->setFrame({0, 0, 320, 480});
        root->view()->addSubview(bottomBar);
    }
    void TearDown() override { phone.window->setRootViewController(nullptr); }

    std::vector<gfx::Point> origins(const kpMenuBar& bar) {
        std::vector<gfx::Point> out;
        for (const auto& t : bar.tabs())
            out.push_back(t->frame().origin);
        return out;
    }
    std::shared_ptr<kpPageTabView> twoPageMenu() {
        auto menu = ui::View::create<kpPageTabView>();
        menu->addPage("其他功能", viewItems(4, "f"));
        menu->addPage("设置帮助", viewItems(5, "s"));
        // The fixture owns the delegate and so outlives the menu made in a test.
        menu->setDelegate(&chosen);
        return menu;
    }
};

// Tabs are 55 points wide and share the rest of the row as equal gaps. Four leave 320 - 4 * 55 =
// 100 for five gaps, so the gap is 20 and the tabs stand 75 apart. Rows are 70 points apart for
// tabs 60 high, so six tabs need 140.
TEST_F(PopupTest, GridGapsAndRowsOnAPhoneWideScreen) {
    struct Case {
        int n;
        std::vector<gfx::Point> origins;
        double height;
    };
    const Case cases[] = {
        {4, {{20, 0}, {95, 0}, {170, 0}, {245, 0}}, 70},
        // 55 x 5 + 7 x 6 = 317 < 320: gap 7; the fifth fills the row.
        {5, {{7, 0}, {69, 0}, {131, 0}, {193, 0}, {255, 0}}, 70},
        // Too many for a gap: 7, and a second, partly filled row.
        {6, {{7, 0}, {69, 0}, {131, 0}, {193, 0}, {255, 0}, {7, 70}}, 140},
    };
    for (const Case& c : cases) {
        auto grid = ui::View::create<kpTabView>();
        grid->setItems(viewItems(c.n));
        // Builds and places the tabs without showing the grid, so no host view is needed here.
        grid->loadData();
        EXPECT_EQ(origins(*grid), c.origins) << c.n;
        EXPECT_EQ(grid->height(), c.height) << c.n;
        EXPECT_EQ(grid->width(), 320) << c.n;
        EXPECT_EQ(grid->tabs()[0]->frame().size, gfx::Size(55, 60));
    }
}

TEST_F(PopupTest, PageButtonsShareTheWidthAndTheGridStartsBelowThem) {
    auto menu = twoPageMenu();
    menu->show(false, root->view(), bottomBar.get());
    ASSERT_EQ(menu->button_array().size(), 2u);
    EXPECT_EQ(menu->button_array()[0]->frame(), gfx::Rect(8, 8, 119, 32));
    // The second button starts 8 points after the first: 8 + 119 + 8 = 135.
    EXPECT_EQ(menu->button_array()[1]->frame(), gfx::Rect(135, 8, 119, 32));
    // The buttons end at 8 + 32 = 40, where the grid begins; the tabs keep their x from the plain
    // grid.
    EXPECT_EQ(menu->tabs()[0]->frame().origin, gfx::Point(20, 40));
    // The menu stands on the bottom bar: its top is at 252 and its lower edge at 252 + 180 = 432.
    EXPECT_EQ(menu->frame(), gfx::Rect(0, 480 - 180 - 48, 320, 180));
    // Three pages use the width less 16.
    menu->addPage("第三页", viewItems(1));
    menu->layoutIfNeeded();
    // (320 - 16) / 3 gives 101 whole points a page, of which 8 are the space between buttons.
    EXPECT_EQ(menu->button_array()[2]->frame().width(), 101 - 8);
}

TEST_F(PopupTest, ShowsBelowTheBottomBarOverABackdropAndSlidesUp) {
    auto menu = twoPageMenu();
    menu->show(true, root->view(), bottomBar.get());
    // The order is from back to front. The bar has to stay in front of the menu, so that the menu
    // slides out from behind it.
    const auto& subs = root->view()->subviews();
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].get(), menu->tapView());
    EXPECT_EQ(subs[1].get(), menu.get());
    EXPECT_EQ(subs[2].get(), bottomBar.get());
    // The backdrop ends where the bar begins, so the bar's buttons can still be tapped while the
    // menu is open.
    EXPECT_EQ(menu->tapView()->frame(), gfx::Rect(0, 0, 320, 432));
    ASSERT_NE(ui::Animation::findAnimation("showTabView"), nullptr);
    EXPECT_DOUBLE_EQ(ui::Animation::findAnimation("showTabView")->duration, 0.36);
    // While it slides it takes no touches; then it does.
    EXPECT_TRUE(menu->isShowing());
    EXPECT_FALSE(menu->isUserInteractionEnabled());
    phone.advance(0.36);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_TRUE(menu->isUserInteractionEnabled());
    EXPECT_EQ(menu->tabs().size(), 4u);
}

TEST_F(PopupTest, ATapOnATabChoosesIt) {
    auto menu = twoPageMenu();
    menu->show(false, root->view(), bottomBar.get());
    ASSERT_TRUE(phone.driver->tap(menu->tabs()[2].get()));
    EXPECT_EQ(chosen.titles, std::vector<std::string>{"f2"});
    EXPECT_NE(menu->superview(), nullptr); // the owner closes it
}

// Both ways of closing run the same steps, each with a new menu. The target frame, flat on the
// bar's top edge, is set at once, while the views stay in the tree until the animation is over.
TEST_F(PopupTest, TheBackdropOrTheMenusOwnBackgroundCloseItWithAnimation) {
    for (bool onBackdrop : {true, false}) {
        auto menu = twoPageMenu();
        menu->show(false, root->view(), bottomBar.get());
        if (onBackdrop) {
            phone.driver->tapAt({160, 100});
        } else {
            // This is y = 422. The menu starts at 252 and its only row of tabs covers 292 to 352,
            // so the tap hits bare menu.
            phone.driver->tapAt({160, 480 - 180 - 48 + 170}); // below the grid row
        }
        EXPECT_TRUE(menu->isDismissing()) << onBackdrop;
        EXPECT_EQ(menu->frame(), gfx::Rect(0, 432, 320, 0));
        EXPECT_NE(menu->superview(), nullptr);
        // A second request while it closes is ignored.
        menu->dismiss(true);
        // The closing flag drops when the slide ends at 0.36 seconds; the views are removed a
        // moment later, hence the second, short advance.
        phone.advance(0.36);
        EXPECT_FALSE(menu->isDismissing());
        phone.advance(0.02);
        EXPECT_EQ(menu->superview(), nullptr);
        EXPECT_EQ(menu->tapView()->superview(), nullptr);
        EXPECT_TRUE(chosen.titles.empty());
    }
}

TEST_F(PopupTest, ADismissWhileShowingIsCarriedOutAtOnce) {
    auto menu = twoPageMenu();
    menu->show(true, root->view(), bottomBar.get());
    ASSERT_TRUE(menu->isShowing());
    // An animated dismissal during the slide-in is carried out without animation. Running both
    // animations together would leave two endings to fight over the same frame and flags.
    menu->dismiss(true);
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(menu->tapView()->superview(), nullptr);
    EXPECT_FALSE(menu->isDismissing());
    // The pending end of the slide does not bring anything back.
    phone.advance(1);
    EXPECT_EQ(menu->superview(), nullptr);
}

TEST_F(PopupTest, ShowingAgainRightAfterAnAnimatedDismissStaysShown) {
    auto menu = twoPageMenu();
    menu->show(false, root->view(), bottomBar.get());
    menu->dismiss(true);
    phone.advance(0.36); // closed as far as the owner can tell, still removing
    // Falls between the end of the closing slide and the removal of the views. The removal still
    // waiting must not take away the menu that was just shown again.
    menu->show(false, root->view(), bottomBar.get());
    phone.advance(1);
    EXPECT_NE(menu->superview(), nullptr);
    EXPECT_NE(menu->tapView()->superview(), nullptr);
}

// A page button replaces the tabs with those of its page: five items, so the gap changes from 20
// to 7 while the row stays at 40. The chosen page belongs to the menu and outlasts a dismissal.
TEST_F(PopupTest, APageButtonSwitchesTheTabs) {
    auto menu = twoPageMenu();
    menu->show(false, root->view(), bottomBar.get());
    ASSERT_TRUE(phone.driver->tap(menu->button_array()[1].get()));
    EXPECT_EQ(menu->nCurrentPage(), 1);
    ASSERT_EQ(menu->tabs().size(), 5u);
    EXPECT_EQ(menu->tabs()[4]->item()->title, "s4");
    EXPECT_EQ(menu->tabs()[0]->frame().origin, gfx::Point(7, 40));
    EXPECT_EQ(menu->button_array()[1]->currentBackgroundImage(), gfx::Image::named("pageLight.png"));
    EXPECT_EQ(menu->button_array()[0]->currentBackgroundImage(), gfx::Image::named("pageDark.png"));
    // The page stays chosen for the next showing.
    menu->dismiss(false);
    menu->show(false, root->view(), bottomBar.get());
    EXPECT_EQ(menu->tabs().size(), 5u);
}

// Without a host the grid finds the root controller's view by itself and still keeps clear of the
// 48-point bar: 480 - 70 - 48 = 362. The height of 0 it was made with grows to one row of 70.
TEST_F(PopupTest, AGridShowsInTheHostView) {
    auto grid = ui::View::create<kpTabView>(gfx::Rect{0, 0, 320, 0});
    grid->setItems(viewItems(4));
    grid->show(false, nullptr);
    EXPECT_EQ(grid->superview(), root->view());
    EXPECT_EQ(grid->frame(), gfx::Rect(0, 480 - 70 - 48, 320, 70));
    EXPECT_EQ(grid->tapView()->superview(), root->view());
    // Without animation the backdrop is gone on return, so no time has to pass.
    grid->dismiss(false);
    EXPECT_EQ(grid->tapView()->superview(), nullptr);
}

} // namespace
