/*
 * Drives a kpMenuBar in a simulated phone window with touches, layout passes and a clock the test
 * moves by hand. Items given to the bar become tab controls when it goes on screen or loadData is
 * called, layout shares out the width, and a touch on a tab passes through the delegate before it
 * changes the selection. The Recorder notes those delegate calls in order. The tests after the
 * bar's own check the pictures, titles and tints of single tabs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "gfx/Surface.h"
#include "shell/MyColor.h"
#include "shell/kpBarTabItem.h"
#include "shell/kpDefaultTab.h"
#include "shell/kpMenuBar.h"
#include "shell/kpTextTab.h"
#include "shell/kpViewTab.h"
#include "shell/kpViewTabItem.h"
#include "ui/Renderer.h"

namespace {

// Records what a menu bar tells its delegate, in order.
struct Recorder : kpMenuBarDelegate {
    // Each entry is a prefix and the item's title, so one comparison checks the order of the calls
    // and which tab they were about.
    std::vector<std::string> calls;
    std::optional<bool> answer; // what menuBar:willSelectItem: answers; none: not implemented
    // With no answer the selection goes ahead, just as if the delegate had no opinion; false stops
    // it before "did:" is recorded.
    std::optional<bool> menuBar(kpMenuBar&, kpbaseTabItem& item) override {
        calls.push_back("will:" + item.title);
        return answer;
    }
    void menuBarDidSelectItem(kpMenuBar&, kpbaseTabItem& item) override {
        calls.push_back("did:" + item.title);
    }
    void didUserTapMenuBarTap(kpTabBase& tab) override { calls.push_back("tap:" + tab.item()->title); }
};

// The items are of the base kind, for which the bar makes kpDefaultTab controls.
std::vector<std::shared_ptr<kpbaseTabItem>> plainItems(std::vector<std::string> titles) {
    std::vector<std::shared_ptr<kpbaseTabItem>> items;
    for (auto& t : titles) {
        auto item = std::make_shared<kpbaseTabItem>();
        item->title = t;
        items.push_back(item);
    }
    return items;
}

class MenuBarTest : public ::testing::Test {
protected:
    widgettest::PhoneWindow phone;
    std::shared_ptr<kpMenuBar> bar = ui::View::create<kpMenuBar>(gfx::Rect{0, 100, 320, 40});
    Recorder recorder;

    void SetUp() override {
        bar->setItems(plainItems({"自选", "排行", "资讯"}));
        bar->setDelegate(&recorder);
    }
    void TearDown() override {
        // The recorder is declared after the bar and so is destroyed before it; the bar has to
        // drop its pointer first. One test lets the bar go itself, hence the check for null.
        if (bar) bar->setDelegate(nullptr);
    }
    // Going into the window makes the controls, and the layout pass gives them their frames. A
    // test that needs tabs calls this first.
    void show() {
        phone.window->addSubview(bar);
        phone.window->layoutTree();
    }
};

TEST_F(MenuBarTest, ControlsAreMadeWhenTheBarGoesOnScreenAndShareItsWidth) {
    EXPECT_TRUE(bar->tabs().empty());
    show();
    ASSERT_EQ(bar->tabs().size(), 3u);
    // 320 / 3 is cut to 106 whole points, so the tabs end at 318 and the last two points stay
    // free.
    const double xs[] = {0, 106, 212};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bar->tabs()[k]->frame(), gfx::Rect(xs[k], 0, 106, 40)) << k;
        EXPECT_NE(dynamic_cast<kpDefaultTab*>(bar->tabs()[k].get()), nullptr);
    }
    // Loading again changes nothing; new items replace the controls.
    bar->loadData();
    EXPECT_EQ(bar->tabs().size(), 3u);
    bar->setItems(plainItems({"a", "b"}));
    EXPECT_TRUE(bar->tabs().empty());
    // The old controls have left the window as well as the list.
    EXPECT_EQ(phone.driver->findByText("自选"), nullptr);
    bar->loadData();
    EXPECT_EQ(bar->tabs().size(), 2u);
}

TEST_F(MenuBarTest, TabClassFollowsTheItemKind) {
    kpbaseTabItem plain;
    kpBarTabItem barItem;
    kpViewTabItem viewItem;
    // The bar answers with the function that builds the control, so the addresses of the functions
    // are compared.
    EXPECT_EQ(bar->tabClassForItem(plain), &kpDefaultTab::initWithTabItem);
    EXPECT_EQ(bar->tabClassForItem(barItem), &kpTextTab::initWithTabItem);
    EXPECT_EQ(bar->tabClassForItem(viewItem), &kpViewTab::initWithTabItem);
}

TEST_F(MenuBarTest, TapTellsTheDelegateThenSelects) {
    show();
    ASSERT_TRUE(phone.driver->tap(bar->tabs()[1].get()));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"tap:排行", "will:排行", "did:排行"}));
    EXPECT_EQ(bar->selectedIndex(), 1u);
    EXPECT_TRUE(bar->tabs()[1]->isSelected());
    EXPECT_FALSE(bar->opaqueView()->isHidden());
    // The backdrop reaches 8 points past the tab on both sides: it starts at 98 and is 122 wide.
    EXPECT_EQ(bar->opaqueView()->frame(), gfx::Rect(106 - 8, 0, 106 + 16, 40));

    // The same tab again: asked, but not selected anew.
    recorder.calls.clear();
    phone.driver->tap(bar->tabs()[1].get());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"tap:排行", "will:排行"}));
}

TEST_F(MenuBarTest, VetoLeavesTheSelectionButTheTapWasAlreadyTold) {
    show();
    bar->setSelectedIndex(0);
    recorder.calls.clear();
    recorder.answer = false;
    phone.driver->tap(bar->tabs()[2].get());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"tap:资讯", "will:资讯"}));
    EXPECT_EQ(bar->selectedIndex(), 0u);
    EXPECT_TRUE(bar->tabs()[0]->isSelected());
    EXPECT_FALSE(bar->tabs()[2]->isSelected());
}

TEST_F(MenuBarTest, NoSelectionOrAnIndexPastTheEndDeselectsAndHidesTheBackdrop) {
    show();
    // An index past the end is kept as given, neither clamped nor turned into kNoSelection, so
    // selectedIndex reads back 7.
    for (std::uint32_t none : {kpMenuBar::kNoSelection, 7u}) {
        bar->setSelectedIndex(2);
        bar->setSelectedIndex(none);
        EXPECT_EQ(bar->selectedIndex(), none);
        EXPECT_FALSE(bar->tabs()[2]->isSelected());
        EXPECT_TRUE(bar->opaqueView()->isHidden());
    }
    EXPECT_EQ(bar->tabItemAtIndex(2)->title, "资讯");
    EXPECT_EQ(bar->tabItemAtIndex(3), nullptr);
}

TEST_F(MenuBarTest, APlainBarActsOnceWhenHeldOrWhenLifted) {
    show();
    kpTabBase* tab = bar->tabs()[0].get();
    // The middle of a tab of 106 by 40, converted to window coordinates because touches are given
    // in those.
    const gfx::Point centre = tab->convertPointTo({53, 20}, nullptr);

    // Held: the action fires after 0.4 s, before the finger lifts, and not
    // again at the lift.
    phone.driver->touchDown(centre);
    phone.advance(0.39);
    EXPECT_TRUE(recorder.calls.empty());
    // 0.39 + 0.02 = 0.41 s, just past the limit of 0.4 s.
    phone.advance(0.02);
    EXPECT_EQ(recorder.calls.size(), 3u);
    EXPECT_TRUE(tab->hasAction());
    phone.driver->touchUp(centre);
    EXPECT_EQ(recorder.calls.size(), 3u);

    // A cancelled touch does nothing, then or later.
    recorder.calls.clear();
    // Without this the last tap below would meet a tab already selected, and "did:" would be
    // missing from its calls.
    bar->setSelectedIndex(kpMenuBar::kNoSelection);
    phone.driver->touchDown(centre);
    phone.driver->touchCancel();
    // Well past 0.4 s, so a hold timer that outlived the cancel would show itself.
    phone.advance(1);
    EXPECT_TRUE(recorder.calls.empty());

    // A quick tap fires at the lift.
    phone.driver->tap(tab);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"tap:自选", "will:自选", "did:自选"}));
    phone.advance(1);
    EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST_F(MenuBarTest, AHeldTabOfReplacedItemsOrOfAGoneBarActsOnNothing) {
    show();
    const gfx::Point centre = bar->tabs()[0]->convertPointTo({53, 20}, nullptr);
    phone.driver->touchDown(centre);
    bar->setItems(plainItems({"新"})); // the held tab leaves the bar
    phone.advance(0.5);
    EXPECT_TRUE(recorder.calls.empty());
    phone.driver->touchUp(centre);

    // The bar goes while a tab (held elsewhere) is pressed: the press ends
    // in nothing rather than in a call on the gone bar.
    bar->loadData();
    phone.window->layoutTree();
    // This reference keeps the tab alive after the bar has gone, so its hold timer can still run
    // out.
    std::shared_ptr<kpTabBase> kept = bar->tabs()[0];
    phone.driver->touchDown(centre);
    bar->setDelegate(nullptr);
    // The window and the fixture both hold the bar; it goes when the two references are dropped.
    bar->removeFromSuperview();
    bar.reset();
    phone.advance(0.5);
    // The hold did run its course on the tab, yet no call reached the recorder.
    EXPECT_TRUE(kept->hasAction());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(MenuBarTest, LayoutReselectsTheRememberedTab) {
    show();
    bar->setSelectedIndex(1);
    recorder.calls.clear();
    // The new width gives 300 / 3 = 100 points a tab, and the backdrop must follow: 100 - 8 = 92,
    // 100 + 16 = 116. The selection is kept by index, so the test need not set it again.
    bar->setFrame({0, 100, 300, 40});
    phone.window->layoutTree();
    EXPECT_EQ(bar->tabs()[1]->frame(), gfx::Rect(100, 0, 100, 40));
    EXPECT_EQ(bar->selectedIndex(), 1u);
    EXPECT_EQ(bar->opaqueView()->frame(), gfx::Rect(92, 0, 116, 40));
}

TEST(BarTabItemTest, PicturesByStateAndPrefix) {
    kpBarTabItem item("tab_zxg");
    ASSERT_NE(item.imageForState(kpBarTabItem::kStateNormal), nullptr);
    EXPECT_EQ(item.imageForState(kpBarTabItem::kStateSelected), gfx::Image::named("menu_wdzx.png"));
    EXPECT_EQ(item.imageForState(kpBarTabItem::kStateHighlighted), gfx::Image::named("menu_wdzx.png"));
    // 2 is not one of the states with a picture: reading it gives null and writing to it has no
    // effect.
    EXPECT_EQ(item.imageForState(2), nullptr);
    item.setImage(nullptr, 2); // ignored
    item.setImage(nullptr, kpBarTabItem::kStateSelected);
    EXPECT_EQ(item.imageForState(kpBarTabItem::kStateSelected), nullptr);
    // This flag decides whether a tab reacts to being pressed; the two kinds of item differ in it,
    // which the next tests rely on.
    EXPECT_FALSE(item.highlighted());
    EXPECT_TRUE(kpViewTabItem("tab_zxg").highlighted());
    // A prefix without a picture leaves the normal state empty.
    EXPECT_EQ(kpBarTabItem("no_such_picture").imageForState(kpBarTabItem::kStateNormal), nullptr);
}

TEST(DefaultTabTest, OnlyAHighlightingItemShowsThePressedState) {
    widgettest::PhoneWindow phone;
    auto item = std::make_shared<kpViewTabItem>("tab_zxg");
    item->title = "我的自选";
    auto plain = std::make_shared<kpBarTabItem>("tab_zxg");
    kpViewTab pressed(item);
    kpDefaultTab steady(plain);
    pressed.setHighlighted(true);
    steady.setHighlighted(true);
    EXPECT_TRUE(pressed.isHighlighted());
    EXPECT_FALSE(steady.isHighlighted());
    // The title sits in the lower third, bold only when selected.
    pressed.setFrame({0, 0, 55, 60});
    // The tab is in no window here, so the layout is called by hand.
    pressed.layoutSubviews();
    ASSERT_NE(pressed.titleLabel(), nullptr);
    // The height of 60 puts the lower third at 40 to 60.
    EXPECT_EQ(pressed.titleLabel()->frame(), gfx::Rect(0, 40, 55, 20));
    // Bold 13 points at first; a change of state makes it bold when
    // selected and plain otherwise.
    EXPECT_EQ(pressed.titleLabel()->font(), gfx::Font::boldSystem(13));
    pressed.setSelected(true);
    EXPECT_EQ(pressed.titleLabel()->font(), gfx::Font::boldSystem(13));
    EXPECT_EQ(pressed.titleLabel()->textColor(), MyColor::rgbPicFall());
    pressed.setSelected(false);
    EXPECT_EQ(pressed.titleLabel()->font(), gfx::Font::system(13));
    EXPECT_EQ(pressed.titleLabel()->textColor(), gfx::Color::whiteColor());
    EXPECT_EQ(steady.titleLabel(), nullptr); // no title, no label
}

} // namespace

namespace {

// The icon is tinted by its state: a pressing item lights up only while
// pressed, any other item while selected.
TEST(DefaultTabTest, IconTintFollowsPressOrSelection) {
    widgettest::PhoneWindow phone;
    ui::Application::sharedApplication().setStatusBarHidden(true);
    auto square = gfx::Image::named("menu_wdzx.png"); // fully painted
    auto pressing = std::make_shared<kpViewTabItem>();
    auto plain = std::make_shared<kpBarTabItem>();
    pressing->setImage(square, kpBarTabItem::kStateNormal);
    plain->setImage(square, kpBarTabItem::kStateNormal);
    auto a = std::make_shared<kpViewTab>(pressing);
    auto b = std::make_shared<kpDefaultTab>(plain);
    a->setFrame({0, 100, 55, 60});
    b->setFrame({100, 100, 55, 60});
    phone.window->addSubview(a);
    phone.window->addSubview(b);
    // Renders the whole window afresh on each call, so the colour reflects the state at that
    // moment. The sample is 27 points in from the tab's left edge, half of its 55, and 20 below
    // its top at 100, well above the title's third.
    auto iconColour = [&](const kpTabBase& tab) {
        ui::Renderer renderer(*phone.window);
        renderer.renderAll();
        return renderer.surface().pixelAt({tab.frame().x() + 27, 120});
    };
    const gfx::Color white = gfx::Color::whiteColor(), lit = MyColor::rgbPicFall();
    a->setSelected(true);
    b->setSelected(true);
    // Both tabs are selected, but the pressing item ignores that and stays white.
    EXPECT_EQ(iconColour(*a), white);
    EXPECT_EQ(iconColour(*b), lit);
    a->setHighlighted(true); // being pressed
    b->setSelected(false);
    EXPECT_EQ(iconColour(*a), lit);
    EXPECT_EQ(iconColour(*b), white);
}

} // namespace
