// The title bar, the notice card and the date-range bar.
#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/RunLoop.h"
#include "support/PhoneWindow.h"
#include "trade/framework/KTUITitleToolBar.h"
#include "trade/framework/UINoticeView.h"
#include "trade/framework/UISelectDateView.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/Toolbar.h"

namespace {

// Records each index the title bar reports, in order and with repeats, so a test can tell one
// touch from two on the same title.
struct BarDelegate : KTUITitleToolBarDelegate {
    std::vector<int> touched;
    void btnSelected(int index) override { touched.push_back(index); }
};

// Counts cancels instead of setting a flag, so that a second report for the same card would show.
struct NoticeDelegate : UINoticeViewDelegate {
    int cancelled = 0;
    void noticeViewDidCancel() override { ++cancelled; }
};

// Keeps each range the date bar lets through as a pair of yyyymmdd numbers; a refused range leaves
// no entry here.
struct DateDelegate : UISelectDateViewDelegate {
    std::vector<std::pair<int, int>> queries;
    void queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) override {
        queries.emplace_back(start, end);
    }
};

// Builds n two-line titles that differ only in their index: titles(2) gives 功能 over 0 and 功能 over
// 1.
std::vector<std::string> titles(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("功能\n" + std::to_string(i));
    return out;
}

// Gives each test its own phone window and modal recorder. Alerts and pickers the widgets raise
// are read and answered through the recorder.
class TradeMenuWidgetsTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    // The fixed clock is shared by the whole process, so it is put back here, which also runs when
    // an ASSERT ends a test early.
    void TearDown() override { foundation::WallClock::useSystem(); }
};

} // namespace

TEST_F(TradeMenuWidgetsTest, TitleBarSlotsSnapAndArrows) {
    auto bar = std::make_shared<KTUITitleToolBar>(gfx::Rect{0, 0, 320, 46}, titles(7));
    BarDelegate delegate;
    bar->setDelegate(&delegate);
    phone.window->addSubview(bar);
    phone.window->layoutIfNeeded();
    // Seven slots of 64 points make 448, so the 320-point bar can scroll by at most 448 - 320 =
    // 128.
    EXPECT_EQ(bar->scrollView().contentSize().width, 448);
    // Slot 1 starts at 64, and the button sits 4 points inside it on each side: x 68, width 64 - 8
    // = 56, height 46 - 8 = 38.
    EXPECT_EQ(bar->buttonAt(1)->frame(), (gfx::Rect{68, 4, 56, 38}));
    EXPECT_TRUE(bar->buttonAt(0)->isSelected());
    // At offset 0 there is nothing to the left, so only the right arrow shows.
    EXPECT_TRUE(bar->leftArrow().isHidden());
    EXPECT_FALSE(bar->rightArrow().isHidden());
    phone.driver->renderPng("/tmp/qv-trade-titlebar.png");

    struct Fling {
        double endsAt;
        double settles;
    };
    // A fling settles on the nearest slot edge: 100 / 64 is about 1.56 and goes up to 2 slots,
    // 128; 90 / 64 is about 1.41 and goes down to 1 slot, 64. The end position 128 stays where it
    // is.
    for (const Fling& f : {Fling{100, 128}, Fling{90, 64}, Fling{128, 128}}) {
        bar->scrollView().setContentOffset({f.endsAt, 0});
        // The end of the fling is reported by hand, because setting the offset directly involves
        // no deceleration.
        bar->scrollViewDidEndDecelerating(bar->scrollView());
        EXPECT_EQ(bar->scrollView().contentOffset().x, f.settles) << f.endsAt;
    }
    EXPECT_FALSE(bar->leftArrow().isHidden());
    EXPECT_TRUE(bar->rightArrow().isHidden()) << "at the end";
    // 64 lies strictly between 0 and 128, so both arrows show. No end of a fling is reported here:
    // the arrows follow the offset itself.
    bar->scrollView().setContentOffset({64, 0});
    EXPECT_FALSE(bar->leftArrow().isHidden());
    EXPECT_FALSE(bar->rightArrow().isHidden());

    // Touching the selected title again still tells the delegate.
    bar->scrollView().setContentOffset({0, 0});
    EXPECT_TRUE(phone.driver->tap(bar->buttonAt(2)));
    EXPECT_TRUE(phone.driver->tap(bar->buttonAt(2)));
    EXPECT_EQ(delegate.touched, (std::vector<int>{2, 2}));
    EXPECT_EQ(bar->selected(), 2);
    EXPECT_FALSE(bar->buttonAt(0)->isSelected());
    EXPECT_TRUE(bar->buttonAt(2)->isSelected());

    // Five titles or fewer do not scroll.
    bar->resetTitles(titles(4));
    phone.window->layoutIfNeeded();
    EXPECT_LE(bar->scrollView().contentSize().width, 320);
    EXPECT_TRUE(bar->leftArrow().isHidden());
    // After the reset the last index is 3; an index past the end gives null, not a stale button
    // from the seven titles before.
    EXPECT_EQ(bar->buttonAt(4), nullptr);
}

TEST_F(TradeMenuWidgetsTest, ASwipeAcrossTheTitlesScrollsAndOpensNothing) {
    auto bar = std::make_shared<KTUITitleToolBar>(gfx::Rect{0, 100, 320, 46}, titles(7));
    BarDelegate delegate;
    bar->setDelegate(&delegate);
    phone.window->addSubview(bar);
    phone.window->layoutIfNeeded();
    // From the middle of title 2 to the left edge, quickly, as a thumb does.
    const gfx::Point start = bar->buttonAt(2)->convertPointTo(bar->buttonAt(2)->bounds().center(), nullptr);
    phone.driver->drag(start, {start.x - 120, start.y + 3}, 8);
    EXPECT_GT(bar->scrollView().contentOffset().x, 0);
    // A second passes before the checks, so that a late touch or highlight would have had time to
    // show.
    phone.advance(1);
    EXPECT_TRUE(delegate.touched.empty());
    EXPECT_EQ(bar->selected(), 0);
    EXPECT_FALSE(bar->buttonAt(2)->isHighlighted());
    // A tap opens the title under the finger.
    EXPECT_TRUE(phone.driver->tap(bar->buttonAt(4)));
    EXPECT_EQ(delegate.touched, std::vector<int>{4});
    // The window still holds the bar when the local delegate goes out of scope, so the raw pointer
    // is cleared first.
    bar->setDelegate(nullptr);
}

// With a single notice the card skips the list, so there is nothing to go back to and a fixed
// space leads the toolbar.
TEST_F(TradeMenuWidgetsTest, OneNoticeOpensOnItsText) {
    auto card = std::make_shared<UINoticeView>(gfx::Rect{0, 0, 320, 416}, "交易公告",
                                               std::vector<TradeNotice>{{"停机公告", "周六停机维护。", "20240106"}});
    NoticeDelegate delegate;
    card->setDelegate(&delegate);
    card->showInView(*phone.window, true);
    EXPECT_TRUE(card->isShowingText());
    EXPECT_EQ(card->textView().text(), "周六停机维护。");
    EXPECT_EQ(card->toolbar().items().front()->systemItem(), ui::BarButtonSystemItem::FixedSpace) << "no back";
    // The second cancel arrives while the card is still fading out and must not reach the delegate
    // again.
    card->clickCancel();
    card->clickCancel();
    EXPECT_EQ(delegate.cancelled, 1);
    EXPECT_NE(card->superview(), nullptr) << "still fading";
    // The card leaves its superview only once the whole fade has run on the test's clock.
    phone.advance(UINoticeView::kFadeSeconds);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(TradeMenuWidgetsTest, SeveralNoticesListThenShowText) {
    // One character over the limit: a list title keeps 36 characters and then gets three dots,
    // while a short title passes unchanged.
    const std::string longTitle(37, 'x');
    auto card = std::make_shared<UINoticeView>(
        gfx::Rect{0, 0, 320, 416}, "交易公告",
        std::vector<TradeNotice>{{"关于网上交易系统升级维护的通知", "一", "20240106"},
                                 {"新股申购额度说明", "二", "20240107"},
                                 {longTitle, "三", "20240108"}});
    card->showInView(*phone.window, false);
    phone.window->layoutIfNeeded();
    EXPECT_FALSE(card->isShowingText());
    ASSERT_EQ(card->tableView().numberOfRowsInSection(0), 3);
    auto* third = card->tableView().cellForRowAtIndexPath({0, 2});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->textLabel().text(), std::string(36, 'x') + "...");
    EXPECT_EQ(third->detailTextLabel()->text(), "20240108");
    phone.driver->renderPng("/tmp/qv-trade-notice-list.png");

    ASSERT_TRUE(phone.driver->tap(card->tableView().cellForRowAtIndexPath({0, 1})));
    EXPECT_TRUE(card->isShowingText());
    EXPECT_EQ(card->textView().text(), "二");
    ui::View* back = phone.driver->findByText("返回");
    ASSERT_NE(back, nullptr);
    phone.driver->renderPng("/tmp/qv-trade-notice-text.png");
    EXPECT_TRUE(phone.driver->tap(back));
    EXPECT_FALSE(card->isShowingText());
    // Going back returns to the same list, with its three rows intact.
    EXPECT_EQ(card->tableView().numberOfRowsInSection(0), 3);
    EXPECT_EQ(UINoticeView::listTitle("短标题"), "短标题");
}

TEST_F(TradeMenuWidgetsTest, DateBarChecksTheRangeAgainstToday) {
    // 2024-01-08 01:00 GMT+8.
    foundation::WallClock::setFixed(1704646800);
    auto page = std::make_shared<SMTradeBaseView>(gfx::Rect{0, 46, 320, 370});
    page->setBackgroundColor(gfx::Color::black());
    phone.window->addSubview(page);
    auto bar = std::make_shared<UISelectDateView>(gfx::Rect{0, 0, 320, 30});
    DateDelegate delegate;
    bar->setDelegate(&delegate);
    page->addSubview(bar);
    // The two trailing spaces are part of the button title. The bar reads its dates back from
    // these titles, so the cases below write them the same way.
    EXPECT_EQ(bar->startButton().currentTitle(), "20240108  ");
    EXPECT_EQ(bar->startButton().frame(), (gfx::Rect{39, 3, 84, 24}));
    EXPECT_EQ(bar->queryButton().frame(), (gfx::Rect{261, 0, 54, 30}));
    bar->queryData();
    // A range of one day, today to today, is valid: neither end is after today, and start may
    // equal end.
    EXPECT_EQ(delegate.queries, (std::vector<std::pair<int, int>>{{20240108, 20240108}}));

    bar->setStartDateByIsToday(false);
    EXPECT_EQ(bar->getStartDate(), 20240101);
    phone.driver->renderPng("/tmp/qv-trade-datebar.png");

    struct Case {
        const char* start;
        const char* end;
        const char* message;
    };
    // In the first row both dates are after today and the message names the start, so the start is
    // checked first. The second breaks only the end's limit; the third has two past dates in the
    // wrong order.
    const Case cases[] = {
        {"20240109  ", "20240110  ", "开始日期20240109不能大于当前日期20240108，请重新输入"},
        {"20240101  ", "20240109  ", "结束日期20240109不能大于当前日期20240108，请重新输入"},
        {"20240105  ", "20240102  ", "开始日期20240105不能大于结束日期20240102，请重新输入"},
    };
    for (const Case& c : cases) {
        bar->startButton().setTitle(std::string(c.start), ui::ControlState::Normal);
        bar->endButton().setTitle(std::string(c.end), ui::ControlState::Normal);
        bar->queryData();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->title(), "温馨提示");
        EXPECT_EQ(modals.top()->message(), c.message);
        // Closing the alert lets the next row find its own message on top.
        modals.press(0);
    }
    // The one entry is the valid query made earlier; none of the three refused ranges reached the
    // delegate.
    EXPECT_EQ(delegate.queries.size(), 1u);

    // An empty title reads as today.
    bar->startButton().setTitle(std::string(), ui::ControlState::Normal);
    EXPECT_EQ(bar->getStartDate(), 20240108);
}

// Both buttons share one picker, and the tag kept when it opens decides which title the confirmed
// date goes to.
TEST_F(TradeMenuWidgetsTest, DatePickerFillsTheButtonThatOpenedIt) {
    foundation::WallClock::setFixed(1704646800);
    auto page = std::make_shared<SMTradeBaseView>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    auto bar = std::make_shared<UISelectDateView>(gfx::Rect{0, 0, 320, 30});
    page->addSubview(bar);
    ASSERT_TRUE(phone.driver->tap(&bar->endButton()));
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(bar->m_nDateTagID, UISelectDateView::kEndButtonTag);
    EXPECT_EQ(UISelectDateView::dateText(bar->datePicker().date()), "20240108  ");
    phone.driver->renderPng("/tmp/qv-trade-datepicker.png");
    // Three days of 86400 seconds back from 2024-01-08 01:00 is 2024-01-05 01:00, hence 20240105
    // below.
    bar->datePicker().setDate(foundation::Date(1704646800 - 3 * 86400));
    ASSERT_TRUE(phone.driver->tap(phone.driver->findByText("确认")));
    EXPECT_EQ(modals.top(), nullptr);
    EXPECT_EQ(bar->getEndDate(), 20240105);
    // The start keeps today's date, since the picker was opened from the end button.
    EXPECT_EQ(bar->getStartDate(), 20240108);
}
