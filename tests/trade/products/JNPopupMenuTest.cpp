/*
 * Exercises the popup menu in a bare 320 by 480 window, with no server involved. The tests build
 * items whose callbacks record their titles, show the menu at a point, and let the driver tap and
 * advance time. They then check the menu's frame and arrow, whether it is still showing, and which
 * titles were recorded. Showing and dismissing are animated, so time must be advanced before a tap
 * or a check of the closed state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ProductShots.h"
#include "trade/products/JNPopupMenu.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TestDriver.h"
#include "gfx/Text.h"
#include "ui/Window.h"

namespace {

class JNPopupMenuTest : public ::testing::Test {
protected:
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::TestDriver> driver;
    std::vector<std::string> performed;

    void SetUp() override {
        // Application and animation state is shared by the whole process, so it is reset before
        // the window is made and again after the test.
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
        window = ui::View::create<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->setBackgroundColor(gfx::Color::whiteColor());
        window->makeKeyAndVisible();
        driver = std::make_unique<ui::TestDriver>(window.get());
    }
    void TearDown() override {
        // The driver holds a plain pointer to the window and therefore goes first.
        driver.reset();
        window->removeAllSubviews();
        ui::Animation::resetForTesting();
        ui::Application::sharedApplication().resetForTesting();
    }

    std::shared_ptr<JNPopupMenuItem> item(const std::string& title, double width = 120) {
        // The callback captures the fixture, so an item must not be performed after the test has
        // ended.
        auto it = JNPopupMenuItem::itemWithTitle(title, [this](JNPopupMenuItem& i) { performed.push_back(i.title); });
        it->width = width;
        return it;
    }
    std::shared_ptr<JNPopupMenu> menu(int items) {
        std::vector<std::shared_ptr<JNPopupMenuItem>> list;
        const char* titles[] = {"提前购回", "续做调整", "大额购回预约"};
        // At most three items, as there are three titles. The widths are 90, 90 and 120, 300 for a
        // full menu.
        for (int i = 0; i < items; ++i) list.push_back(item(titles[i], i == 2 ? 120 : 90));
        return ui::View::create<JNPopupMenu>(list);
    }
};

} // namespace

TEST_F(JNPopupMenuTest, SizesFromItemsAndPointsAtTheSpot) {
    auto m = ui::View::create<JNPopupMenu>(std::vector{item("A"), item("B")});
    EXPECT_EQ(m->frame().size, (gfx::Size{240, 62}));
    // Computed widths: the title plus (font size - 4) * 2.
    auto plain = JNPopupMenuItem::itemWithTitle("买入", {});
    // At font size 17 the padding is (17 - 4) * 2 = 26.
    EXPECT_NEAR(plain->actualSize().width, gfx::measureText("买入", gfx::Font::boldSystem(17)).width + 26, 0.01);

    struct Case {
        gfx::Point at;
        gfx::Rect frame;
        int arrow;
    } cases[] = {
        {{100, 200}, {-20, 138, 240, 62}, JNPopupMenu::kArrowDown}, // not clamped at the left edge
        {{160, 30}, {40, 30, 240, 62}, JNPopupMenu::kArrowUp},      // no room above
        {{160, 300}, {40, 238, 240, 62}, JNPopupMenu::kArrowDown},  // and down again
    };
    for (const Case& c : cases) {
        // The menu is centred on the point and sits above it if it fits: for {100, 200}, x is 100
        // - 120 = -20 and y is 200 - 62 = 138. For {160, 30} the top would be -32, so the menu
        // starts at y 30 instead.
        m->showInView(window.get(), c.at);
        EXPECT_EQ(m->frame(), c.frame);
        EXPECT_EQ(m->arrowDirect(), c.arrow);
        m->dismiss();
        driver->advance(0.5);
        EXPECT_FALSE(m->isShowing());
    }
}

TEST_F(JNPopupMenuTest, ItemTapPerformsAndClosesOutsideTapOnlyCloses) {
    auto m = menu(3);
    m->showInView(window.get(), {160, 300});
    driver->advance(0.5);
    ASSERT_TRUE(m->isShowing());
    driver->tapAt({5, 5}); // outside the menu
    driver->advance(0.5);
    EXPECT_FALSE(m->isShowing());
    EXPECT_TRUE(performed.empty());

    for (int i = 0; i < 3; ++i) {
        m->showInView(window.get(), {160, 300});
        driver->advance(0.5);
        const gfx::Rect f = m->frame();
        // Taps land at 45, 135 and 225 from the left edge, inside the items that begin at 0, 90
        // and 180.
        driver->tapAt({f.x() + 45 + 90 * i, f.y() + 20});
        driver->advance(0.5);
        EXPECT_FALSE(m->isShowing());
    }
    EXPECT_EQ(performed, (std::vector<std::string>{"提前购回", "续做调整", "大额购回预约"}));

    // A disabled item performs nothing (the menu stays open).
    m->items()[0]->enabled = false;
    // The items are handed over again so that the menu takes up the changed flag.
    m->setItems(m->items());
    m->showInView(window.get(), {160, 300});
    driver->advance(0.5);
    driver->tapAt({m->frame().x() + 45, m->frame().y() + 20});
    driver->advance(0.5);
    EXPECT_EQ(performed.size(), 3u);
}

TEST_F(JNPopupMenuTest, RendersBothArrowDirections) {
    auto down = menu(3);
    auto up = menu(2);
    down->showInView(window.get(), {160, 200});
    up->showInView(window.get(), {160, 20});
    driver->advance(0.5);
    EXPECT_EQ(up->arrowDirect(), JNPopupMenu::kArrowUp);
    ASSERT_TRUE(driver->renderPng(productShotPath("popup-menu.png")));
}
