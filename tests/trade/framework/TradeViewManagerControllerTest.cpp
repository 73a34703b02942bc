// The ordinary trade menu: its table, page switching, the logout question,
// quick trades held behind the notices, and the jumps.
#include "TradeScreenFixture.h"

#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/SaveSettingLockTimeView.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeUnavailablePage.h"
#include "ui/Button.h"

using namespace tradetest;

namespace {

// Takes the place of the pages that the menu fills with a code or tells about the cost-price
// change. Instead of acting, it writes each call as text into calls, in order, so a test can
// compare the whole sequence with one string list. The built counter is shared by all instances
// and runs on from test to test unless it is zeroed, as the fixture's SetUp does.
class CodePage : public SMTradeBaseView, public TradeStockCodeTarget, public TradePositionsTarget {
public:
    CodePage(const gfx::Rect& frame, std::int32_t type) : SMTradeBaseView(frame), type(type) { ++built; }
    void setStockCode(const std::string& code) override { calls.push_back("code " + code); }
    void setStockCode(const std::string& code, const std::string& account, const std::string& qty) override {
        calls.push_back("code " + code + " " + account + " " + qty);
    }
    void setM_hasChangePriceFun(bool on) override { calls.push_back(on ? "change price" : "no change price"); }
    std::int32_t type;
    std::vector<std::string> calls;
    static inline int built = 0;
};

// A query page that asks the counter as soon as it is built.
class AskingPage : public SMTradeBaseView {
public:
    explicit AskingPage(const gfx::Rect& frame) : SMTradeBaseView(frame) {
        // The reply handler is empty because the tests care only about the request being under
        // way, not about its answer.
        requests().send("TradeReqQuery", TradeNetwork::kQueryTries,
                        TradeRequestText().functions(500, 8).session(), [](const ZELTCRS::List&) {});
    }
};

// Keeps the last fund jump as one string, "type code taCode", overwriting the one before. It is
// registered as a container class, so the menu must build the fund sub-menu through the registry
// to end up with this type.
class FundContainer : public SMTradeSubView, public TradeFundCodeTarget {
public:
    using SMTradeSubView::SMTradeSubView;
    void fundConvertType(std::int32_t type, const std::string& code, const std::string& taCode) override {
        converted = std::to_string(type) + " " + code + " " + taCode;
    }
    std::string converted;
};

// Each test starts logged in, with the menu already showing its first page. The menu pointer is
// borrowed from the login controller, so it is good only while that controller lives.
class TradeViewManagerControllerTest : public TradeScreenTest {
protected:
    TradeViewManagerController* menu = nullptr;
    void SetUp() override {
        TradeScreenTest::SetUp();
        CodePage::built = 0;
        // The menu's own parameter arrives as the page's type, which is how one class serves two
        // titles: type 0 under title 0 and type 1 under title 1.
        TradePageRegistry::addWithType<CodePage>("StockBSView");
        // This factory uses only the frame and sets type 5 itself, which keeps the positions page
        // apart from the 0 and 1 of the StockBSView pages.
        TradePageRegistry::add("StockCCView", "initWithFrame:",
                               [](const TradePageArgs& a) { return std::make_shared<CodePage>(a.frame, 5); });
        TradePageRegistry::addContainer("FundTradeSubView", [](const gfx::Rect& frame, auto titles, auto pages) {
            return std::make_shared<FundContainer>(frame, std::move(titles), std::move(pages));
        });
        // Registration has to be finished by now: logging in builds the page of title 0 at once,
        // and a class the registry does not know would come up as TradeUnavailablePage.
        logIn();
        menu = login->tradeViewManagerController();
    }
    void TearDown() override {
        TradeScreenTest::TearDown();
        // The registry is shared by the whole test process, so the classes added in SetUp must not
        // reach the next test.
        TradePageRegistry::resetForTesting();
    }
    // Null when the page on show is of another class, so a test that follows the pointer relies on
    // having opened the right title first.
    CodePage* codePage() const { return dynamic_cast<CodePage*>(menu->m_subPageView.get()); }
    template <class T>
    T* pageAs() const {
        return dynamic_cast<T*>(menu->m_subPageView.get());
    }
};

// Writes each page recipe as its class name, followed by its first parameter if it has any:
// StockBondBSView with the parameter 5 becomes "StockBondBSView 5". Further parameters do not
// show, so two recipes that differ only there would look alike.
std::vector<std::string> classesOf(const SMTradeSubView& container) {
    std::vector<std::string> out;
    for (const auto& recipe : container.m_subPages)
        out.push_back(recipe.className() + (recipe.parameter().empty()
                                                ? std::string()
                                                : " " + std::to_string(recipe.parameter().front())));
    return out;
}

} // namespace

TEST_F(TradeViewManagerControllerTest, TwentySevenTitlesAndThePageOfEach) {
    const auto titles = menu->titles();
    ASSERT_EQ(titles.size(), 27u);
    EXPECT_EQ(titles.front(), "委托\n买入");
    EXPECT_EQ(titles[9], "澄利\n通");
    EXPECT_EQ(titles[14], "ETF\n业务");
    EXPECT_EQ(titles.back(), "退出\n交易");
    EXPECT_EQ(menu->view()->frame(), (gfx::Rect{0, 0, 320, 416}));
    // The page starts 46 below the top of the menu and fills the rest of its height: 416 - 46 =
    // 370.
    EXPECT_EQ(menu->m_subPageView->frame(), (gfx::Rect{0, 46, 320, 370}));

    // Direct pages, sub-menus and nothing.
    EXPECT_EQ(pageAs<CodePage>()->type, 0);
    // Nothing is registered for the classes behind these titles, so the menu falls back on the
    // placeholder page, which remembers the class that was asked for.
    for (int index : {2, 4, 6, 7, 20, 21, 22, 23, 24})
        EXPECT_NE(dynamic_cast<TradeUnavailablePage*>(menu->pageFactoryByIndex(index).get()), nullptr) << index;
    for (int index : {3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 25})
        EXPECT_NE(dynamic_cast<SMTradeSubView*>(menu->pageFactoryByIndex(index).get()), nullptr) << index;
    // Index 26 is the logout title, which asks a question and has no page; -1 and 27 lie just
    // outside the valid indexes 0 to 26.
    for (int index : {-1, 26, 27}) EXPECT_EQ(menu->pageFactoryByIndex(index), nullptr) << index;

    // The positions page is told to offer the cost-price change.
    menu->btnSelected(5);
    EXPECT_EQ(codePage()->calls, std::vector<std::string>{"change price"});
    menu->btnSelected(2);
    ASSERT_NE(pageAs<TradeUnavailablePage>(), nullptr);
    EXPECT_EQ(pageAs<TradeUnavailablePage>()->requestedClass(), "StockCDView");
    shot("trade-menu-unavailable");
}

TEST_F(TradeViewManagerControllerTest, SubMenusListTheirPagesInOrder) {
    auto bond = menu->getBondView();
    EXPECT_EQ(bond->m_subMenuTitles.size(), 9u);
    EXPECT_EQ(classesOf(*bond)[5], "StockBondBSView 5");
    EXPECT_EQ(bond->m_subMenuTitles[7], "债券质押库明细查询");
    auto inner = menu->getInnerFundView();
    EXPECT_EQ(classesOf(*inner)[4], "InnerFundBSFHView 2");
    EXPECT_EQ(classesOf(*inner)[5], "InnerFundBSFHView 3");
    EXPECT_EQ(menu->getDLQView()->m_subMenuTitles.size(), 14u);
    EXPECT_EQ(menu->getFundView()->m_subMenuTitles.size(), 13u);
    EXPECT_NE(dynamic_cast<FundContainer*>(menu->getFundView().get()), nullptr) << "its own container class";
    EXPECT_EQ(classesOf(*menu->getRankView())[2], "SMTransView 2");
    EXPECT_EQ(classesOf(*menu->getOtherQueryView())[3], "SMStockJiaogeView 2");
    auto safe = menu->getSafeView();
    EXPECT_EQ(safe->m_subMenuTitles, (std::vector<std::string>{"预留信息修改", "设置自动锁屏时间"}));
    safe->menuSelected(1);
    EXPECT_NE(dynamic_cast<SaveSettingLockTimeView*>(safe->m_curView.get()), nullptr) << "the framework's own page";
}

TEST_F(TradeViewManagerControllerTest, TouchingATitleBuildsItsPageAgain) {
    // Held, so that the new page cannot be built at the old one's address.
    const std::shared_ptr<SMTradeBaseView> first = menu->m_subPageView;
    ASSERT_NE(dynamic_cast<CodePage*>(first.get()), nullptr);
    ASSERT_TRUE(driver->tap(menu->m_titleToolBar->buttonAt(0)));
    ASSERT_NE(codePage(), nullptr);
    EXPECT_NE(menu->m_subPageView, first);
    // One page was built by the login and one by the touch: a title that is already selected still
    // gets a fresh page.
    EXPECT_EQ(CodePage::built, 2);
    EXPECT_TRUE(driver->tap(menu->m_titleToolBar->buttonAt(1)));
    EXPECT_EQ(codePage()->type, 1);
    EXPECT_EQ(menu->m_titleToolBar->selected(), 1);
    EXPECT_EQ(menu->_selectedIndex, 1);
}

TEST_F(TradeViewManagerControllerTest, LogoutQuestionAnsweredBackKeepsThePage) {
    menu->btnSelected(1);
    CodePage* shown = codePage();
    // The bar is moved well away from title 1 first, so that the offset checked at the end shows
    // the bar scrolling back and not merely staying where it was.
    menu->m_titleToolBar->scrollToPos(20);
    menu->m_titleToolBar->btnTouchDown(menu->m_titleToolBar->buttonAt(26));
    EXPECT_EQ(modals.top()->tag(), TradeViewManagerController::kLogoutAlertTag);
    EXPECT_EQ(menu->m_titleToolBar->selected(), 26) << "the bar marks the touched title";
    modals.press("返回");
    // Answering back puts only the bar's mark and position back; the menu must still hold the page
    // object it had before the question.
    EXPECT_EQ(codePage(), shown);
    EXPECT_EQ(menu->m_titleToolBar->selected(), 1);
    EXPECT_EQ(menu->m_titleToolBar->scrollView().contentOffset().x, 64);
    EXPECT_TRUE(login->m_bLogin);
}

TEST_F(TradeViewManagerControllerTest, JumpsOpenTheirPagesFilled) {
    menu->gotoStockBuyPageWithCode("600100", "A112233445", "100");
    EXPECT_EQ(codePage()->type, 0);
    EXPECT_EQ(codePage()->calls, std::vector<std::string>{"code 600100 A112233445 100"});
    menu->gotoStocSellPageWithCode("002111", "", "");
    EXPECT_EQ(codePage()->type, 1);
    // An empty account and quantity lead to the one-argument setter. The three-argument one would
    // have left two spaces after the code.
    EXPECT_EQ(codePage()->calls, std::vector<std::string>{"code 002111"});
    EXPECT_EQ(menu->m_titleToolBar->selected(), 1);
    menu->gotoStockBuyPageWithCode("000001");
    EXPECT_EQ(codePage()->calls, std::vector<std::string>{"code 000001"});

    // Only type 1 reaches the container as 1; both 0 and 2 arrive as 0.
    for (auto [type, expected] : {std::pair{1, "1"}, {0, "0"}, {2, "0"}}) {
        menu->gotoFundPageWithCode("510010", "98", type);
        ASSERT_NE(pageAs<FundContainer>(), nullptr);
        EXPECT_EQ(pageAs<FundContainer>()->converted, std::string(expected) + " 510010 98");
    }
    EXPECT_EQ(menu->m_titleToolBar->selected(), 12);

    // Title 24 has only the placeholder page here, yet the index, the mark and the scroll position
    // must follow the jump as they do for any other title.
    menu->gotoPermission();
    EXPECT_EQ(menu->_selectedIndex, 24);
    EXPECT_EQ(menu->m_titleToolBar->selected(), 24);
    EXPECT_GT(menu->m_titleToolBar->scrollView().contentOffset().x, 0);
}

TEST_F(TradeViewManagerControllerTest, NoticesShowOnceAndNilShowsNothing) {
    menu->showNoticeByArray(nullptr);
    EXPECT_EQ(menu->_noticeView, nullptr);
    std::vector<TradeNotice> notices{{"停机公告", "周六停机", "20240106"}};
    // The menu is given a pointer to the shared list, not to the local one, because closing the
    // card is expected to empty that shared list. This keeps the same notices from coming up
    // again.
    TradeDataBase::sharedInstance().bullion() = notices;
    menu->showNoticeByArray(&TradeDataBase::sharedInstance().bullion());
    ASSERT_NE(menu->_noticeView, nullptr);
    EXPECT_EQ(menu->_noticeView->title(), "交易公告");
    // The page stays behind the card when it changes.
    menu->btnSelected(1);
    // The last subview is drawn on top, so a page added by a switch has to go in beneath the card.
    EXPECT_EQ(menu->view()->subviews().back(), menu->_noticeView);
    menu->_noticeView->clickCancel();
    EXPECT_EQ(menu->_noticeView, nullptr);
    EXPECT_TRUE(TradeDataBase::sharedInstance().bullion().empty());
}

// Switching away from a page whose query is under way withdraws the query
// and its share of the waiting indicator: the new page is not left under
// "请稍候..." until the countdown runs out.
TEST_F(TradeViewManagerControllerTest, LeavingAPageMidQueryTakesDownItsWaitingIndicator) {
    // The class is looked up when its title is selected, so registering after the login is early
    // enough for title 2, which otherwise gives the placeholder.
    TradePageRegistry::add<AskingPage>("StockCDView");
    menu->btnSelected(2);
    EXPECT_EQ(login->waitTimes(), 1);
    EXPECT_TRUE(login->waitingIndicator().isShowing());
    menu->btnSelected(4);
    EXPECT_EQ(login->waitTimes(), 0);
    EXPECT_FALSE(login->waitingIndicator().isShowing());
    EXPECT_TRUE(driver->tap(menu->m_titleToolBar->buttonAt(1))) << "the menu takes touches again";
}
