// The locator's small views: the bubble, the popover, the touch backdrop,
// the help overlay, the office row and the numbered pin.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/PhoneCall.h"
#include "foundation/UserDefaults.h"
#include "gfx/Image.h"
#include "locator/CSBubbleView.h"
#include "locator/CSPopoverView.h"
#include "locator/LBSAnnotationImage.h"
#include "locator/QuorvelNearbyHelpView.h"
#include "locator/StockExchangeCell.h"
#include "support/PhoneWindow.h"

namespace {

// Creates the folder on each call, which does nothing once it stands, so a renderer can write to
// the returned path at once.
std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-locator-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST(CSBubbleViewTest, WrapsLongTextsAndKeepsTheFortyPointPhoneStripUnderneath) {
    auto bubble = ui::View::create<CSBubbleView>();
    bubble->setTitleText("澄屿证券上海分公司", "上海市浦东新区陆家嘴环路1000号12楼", "021-68880001");
    // Kept as a number because the next setTitleText lays the same bubble out again.
    const double shortHeight = bubble->frame().height();
    EXPECT_EQ(bubble->frame().width(), 250);
    bubble->setTitleText("澄屿证券上海张江高科技园区碧波路证券服务部（临时办公地点）",
                         "上海市浦东新区张江高科技园区碧波路690号1幢2楼，近张江高科地铁站2号出口", "021-50801166");
    const auto& title = bubble->titleLabel().frame();
    EXPECT_LE(title.width(), 230);
    // One and a half line heights tells two lines from one without depending on how the label
    // rounds its height.
    EXPECT_GT(title.height(), bubble->titleLabel().font().lineHeight() * 1.5);
    EXPECT_GT(bubble->frame().height(), shortHeight);
    const gfx::Rect strip = bubble->phoneBackground().frame();
    EXPECT_EQ(strip.height(), 40);
    EXPECT_EQ(strip.maxY(), bubble->frame().height());
    // With the strip 40 high and ending at the bubble's bottom edge, the bubble's height comes to
    // the detail text's bottom plus 50.
    EXPECT_EQ(strip.minY(), bubble->detailLabel().frame().maxY() + 10);
    // Icon and number centred together.
    const double left = bubble->phoneButton().frame().minX(), right = bubble->phoneLabel().frame().maxX();
    // Equal space on both sides: a left edge at 60 would need a right edge at 190, give or take a
    // point.
    EXPECT_NEAR(left, 250 - right, 1);
    EXPECT_EQ(bubble->phoneClickButton().frame(), bubble->phoneLabel().frame());
}

TEST(CSBubbleViewTest, CallsTheDigitsOfThePhoneTextOnly) {
    testsupport::PhoneWindow phone;
    auto bubble = ui::View::create<CSBubbleView>();
    struct Case {
        const char* phone;
        std::vector<std::string> dialled;
    };
    // The first text keeps its digits in order, 021, 64682200 and 8, which make one number of
    // twelve digits. A text without digits, or an empty one, must place no call at all.
    const Case cases[] = {{"(021) 6468-2200 转 8", {"02164682200" "8"}}, {"暂无电话", {}}, {"", {}}};
    for (const auto& c : cases) {
        // Dialled numbers add up across calls, so each case starts from an empty list.
        device::PhoneCall::resetForTesting();
        bubble->setTitleText("营业部", "地址", c.phone);
        bubble->makePhoneCall();
        EXPECT_EQ(device::PhoneCall::dialedNumbers(), c.dialled) << c.phone;
    }
}

// Answers the popover's questions from plain fields that a test sets before presenting it, and
// records the reported taps in order.
struct Entries : CSPopoverViewDelegate {
    int count = 2;
    int marked = 0;
    std::vector<int> tapped;
    int countFromPopoverView(CSPopoverView&) override { return count; }
    gfx::ImagePtr popoverView(CSPopoverView&, int index) override {
        // Only the first entry has a picture of its own. The null given for the others makes the
        // popover fall back to its own image, which the test finds on button 1 as save.png.
        return index == 0 ? gfx::Image::named("map_setting_view_btn_normal.png") : nullptr;
    }
    int selectedImageFromPopoverView(CSPopoverView&) override { return marked; }
    void popoverViewSetIndex(CSPopoverView&, int index) override { tapped.push_back(index); }
};

TEST(CSPopoverViewTest, LaysEntriesThreeToARowAndClosesFromTheBackdrop) {
    testsupport::PhoneWindow phone;
    auto root = ui::View::create(gfx::Rect{0, 0, 320, 480});
    phone.window->addSubview(root);
    auto opener = ui::View::create<ui::Button>(gfx::Rect{256, 110, 60, 40});
    root->addSubview(opener);
    Entries entries;
    entries.count = 4;
    // The last of the four entries is marked, so the mark has to stand on the second row as soon
    // as the popover shows.
    entries.marked = 3;
    auto popover = ui::View::create<CSPopoverView>();
    popover->setDelegate(&entries);
    popover->presentPopoverFromView(*opener);
    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(popover->superview(), root.get());
    const gfx::Rect panel = popover->contentView().frame();
    EXPECT_EQ(panel.size, (gfx::Size{320, 158}));
    // The opener starts at 110 and is 40 high, so its lower edge is at 150.
    EXPECT_EQ(panel.minY(), 150); // under the close button, which covers the opener
    EXPECT_EQ(popover->cancelButton().frame(), opener->frame());
    const auto& buttons = popover->imagesArray();
    ASSERT_EQ(buttons.size(), 4u);
    // Index 3 is the first entry of the second row, hence the left margin of 15. It ends at 84 +
    // 59 = 143, which leaves 15 points below it in the panel's 158.
    EXPECT_EQ(buttons[3]->frame(), (gfx::Rect{15, 84, 90, 59}));
    EXPECT_EQ(buttons[1]->currentImage()->name(), "save.png");
    EXPECT_EQ(popover->selectedImage().center(), buttons[3]->center());
    EXPECT_TRUE(phone.driver->renderPng(shotPath("popover-four.png")));

    // Choosing an entry reports its index and moves the mark, but leaves the popover open for
    // another choice.
    ASSERT_TRUE(phone.driver->tap(buttons[1].get()));
    EXPECT_EQ(entries.tapped, std::vector<int>{1});
    EXPECT_EQ(popover->selectedImage().center(), buttons[1]->center());
    EXPECT_TRUE(popover->isShown());
    // The panel reaches from 150 to 150 + 158 = 308, so a touch at 420 lands below it, on the
    // backdrop.
    phone.driver->tapAt({160, 420});
    EXPECT_TRUE(popover->isShown()); // it shrinks first
    phone.advance(CSPopoverView::kAnimationDuration);
    EXPECT_FALSE(popover->isShown());
    // The delegate is the address of a local, so the tie is cut before that local goes out of
    // scope.
    popover->setDelegate(nullptr);
}

TEST(QuorvelNearbyHelpViewTest, ShowsOncePerInstallationAndClosesByTapOrTime) {
    testsupport::PhoneWindow phone;
    auto& store = foundation::UserDefaults::standard();
    // The mark is stored in the user defaults, where an earlier run may have left it; with it in
    // place nothing would show.
    store.removeObjectForKey(QuorvelNearbyHelpView::kShownKey);
    // Without a view the call fails and must not use up the one showing: the next call, with a
    // window, still shows the help.
    EXPECT_FALSE(QuorvelNearbyHelpView::showNearbyHelpInView(nullptr));
    // Counts the views really in the window, because the return value is true even when the help
    // was shown before and nothing appears.
    auto count = [&] { return phone.driver->findAll<QuorvelNearbyHelpView>().size(); };

    EXPECT_TRUE(QuorvelNearbyHelpView::showNearbyHelpInView(phone.window.get()));
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(store.stringForKey(QuorvelNearbyHelpView::kShownKey), "1");
    EXPECT_TRUE(phone.driver->renderPng(shotPath("help.png")));
    // The picture closes it.
    ASSERT_TRUE(phone.driver->tap(&phone.driver->findAll<QuorvelNearbyHelpView>()[0]->tipButton()));
    phone.advance(0.1);
    EXPECT_EQ(count(), 0u);
    // Shown once: later calls show nothing.
    EXPECT_TRUE(QuorvelNearbyHelpView::showNearbyHelpInView(phone.window.get()));
    EXPECT_EQ(count(), 0u);

    // Beside the picture, or 20 seconds.
    for (bool byTime : {false, true}) {
        // Each round needs the mark gone again, or the second showing would be refused.
        store.removeObjectForKey(QuorvelNearbyHelpView::kShownKey);
        QuorvelNearbyHelpView::showNearbyHelpInView(phone.window.get());
        ASSERT_EQ(count(), 1u);
        if (byTime)
            phone.advance(QuorvelNearbyHelpView::kCloseAfterSeconds);
        else
            phone.driver->tapAt({10, 10});
        phone.advance(0.1);
        EXPECT_EQ(count(), 0u) << byTime;
    }
    // Leaves no mark behind for other tests that use the same defaults.
    store.removeObjectForKey(QuorvelNearbyHelpView::kShownKey);
}

TEST(StockExchangeCellTest, DistancesReadInMetresOrKilometres) {
    // Zero and negative distances give no text. Metres hold up to and including 1000; from 1001
    // the value is divided by 1000 and rounded to two decimals, so 1001 reads 1.00 and 12345 reads
    // 12.35.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, ""}, {-5, ""}, {1, "1米"}, {1000, "1000米"}, {1001, "1.00千米"}, {12345, "12.35千米"}};
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(StockExchangeCell::distanceText(metres), text) << metres;
}

TEST(StockExchangeCellTest, LaysOutItsRowAndCallsFromItsPhoneControls) {
    testsupport::PhoneWindow phone;
    auto cell = std::make_shared<StockExchangeCell>(ui::TableViewCellStyle::Default, "StockExchangeCell");
    cell->setFrame({0, 0, 320, 100});
    phone.window->addSubview(cell);
    cell->setTag("3", "澄屿证券上海徐家汇营业部", "上海市徐汇区漕溪北路88号5楼", "(021) 6468-2200", 2466);
    // Forces the layout now, since the frames are read straight afterwards.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel().frame().origin, (gfx::Point{28, 10}));
    EXPECT_EQ(cell->detailLabel().frame().minY(), cell->titleLabel().frame().maxY() + 8);
    const double line = cell->detailLabel().frame().maxY() + 8;
    EXPECT_EQ(cell->phoneButton().frame().minY(), line);
    EXPECT_EQ(cell->phoneLabel().frame().minX(), cell->phoneButton().frame().maxX() + 10);
    EXPECT_EQ(cell->distanceLabel().text(), "2.47千米");
    // The distance ends at a fixed right edge, 30 points short of the row's 320, however long its
    // text.
    EXPECT_EQ(cell->distanceLabel().frame().maxX(), 290);
    // The tag stands beside both texts: it starts level with the title at 10 and ends where the
    // detail text ends.
    EXPECT_EQ(cell->tagLabel().frame(), (gfx::Rect{4, 10, 20, cell->detailLabel().frame().maxY() - 10}));
    device::PhoneCall::resetForTesting();
    ASSERT_TRUE(phone.driver->tap(&cell->phoneClickButton()));
    EXPECT_EQ(device::PhoneCall::dialedNumbers(), std::vector<std::string>{"02164682200"});
    // The new phone text has no digits, so tapping the other phone control must leave the list at
    // the one call made before.
    cell->setTag("4", "营业部", "地址", "无", 0);
    ASSERT_TRUE(phone.driver->tap(&cell->phoneButton()));
    EXPECT_EQ(device::PhoneCall::dialedNumbers().size(), 1u);
}

TEST(LBSAnnotationImageTest, DrawsANumberOnThePinOnlyForPlainText) {
    auto pin = gfx::Image::named("icon_to_there");
    ASSERT_TRUE(pin);
    // Pointers are compared here: with no text, or with a character outside ASCII, the very same
    // image comes back and nothing is drawn.
    EXPECT_EQ(annotationImageWithText(pin, std::nullopt), pin);
    EXPECT_EQ(annotationImageWithText(pin, std::string("九")), pin);
    auto numbered = annotationImageWithText(pin, std::string("7"));
    ASSERT_TRUE(numbered);
    EXPECT_NE(numbered, pin);
    // Same size and scale mean the same pixel grid, which lets the loop below read both images at
    // one coordinate.
    EXPECT_EQ(numbered->size(), pin->size());
    EXPECT_EQ(numbered->scale(), pin->scale());
    // White ink now where the number stands.
    int white = 0;
    for (int y = 0; y < numbered->pixelHeight(); ++y)
        for (int x = 0; x < numbered->pixelWidth(); ++x) {
            const gfx::Color a = numbered->pixel(x, y), b = pin->pixel(x, y);
            // Counts a pixel only if it is nearly white now and was not before, so white already
            // in the pin adds nothing.
            if (a.r > 0.9 && a.g > 0.9 && a.b > 0.9 && !(b.r > 0.9 && b.g > 0.9 && b.b > 0.9)) ++white;
        }
    // Asks for more than a few stray pixels, without tying the test to the exact shape of the
    // digit.
    EXPECT_GT(white, 10);
}

} // namespace
