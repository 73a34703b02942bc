// A quote list while the server goes away and comes back on the same port:
// the waiting overlay gives way to words and never covers the back button,
// and when the server returns the list refreshes again by itself, at its
// usual pace (one refresh loop, not two).
#include "GridFirmsimSupport.h"

#include "market/kpGridController.h"
#include "shell/GlobalConfig.h"
#include "ui/Button.h"

namespace {

using markettest::GridFirmsimTest;

class GridOutageTest : public GridFirmsimTest {
protected:
    std::shared_ptr<kpGridController> grid;
    std::shared_ptr<kpNavigationController> nav;
    std::unique_ptr<firmsim::Server> returned;

    void SetUp() override {
        GridFirmsimTest::SetUp();
        Settings().startupComplete = true;
        Settings().refreshInterval = 5;
        manager.setRefresh(std::string("1"));
        manager.setOpentime(std::string("00:00-23:59"));
    }
    void TearDown() override {
        grid.reset();
        nav.reset();
        GridFirmsimTest::TearDown();
        if (returned) returned->stop();
        Settings().startupComplete = false;
    }

    // Moves the clock on in one-second steps, letting socket work run.
    void pass(double seconds) {
        for (double t = 0; t < seconds; t += 1) {
            phone->advance(1);
            foundation::RunLoop::main().runUntil([] { return false; }, 0.02);
        }
    }
    // The same, with a server there: after each step, waits for every request
    // sent to be answered, so that what is counted does not hang on the
    // machine's speed.
    void passAnswered(double seconds) {
        for (double t = 0; t < seconds; t += 1) {
            phone->advance(1);
            ASSERT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));
        }
    }
    // The server back on the port it had.
    void bringServerBack(std::uint16_t port) {
        firmsim::Options options = markettest::demoOptions();
        options.port = port;
        returned = std::make_unique<firmsim::Server>(options);
        ASSERT_TRUE(returned->start());
    }
    std::size_t returnedListRequests() const { return returned->log().entriesFor("31000", "2").size(); }
};

} // namespace

TEST_F(GridOutageTest, RefreshResumesByItselfWhenTheServerComesBack) {
    grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded() && grid->stockArray().size() >= 15; }));

    const std::uint16_t port = server.port();
    server.stop();
    pass(25); // the refresh and its watchdog find nobody
    bringServerBack(port);

    // Back within the longest wait between attempts, without a trip to the
    // background.
    std::size_t waited = 0;
    while (returnedListRequests() == 0 && waited < 10) {
        pass(1);
        ++waited;
    }
    ASSERT_GT(returnedListRequests(), 0u) << "no request reached the returned server";
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));

    // One refresh per interval from now on.
    const std::size_t before = returnedListRequests();
    passAnswered(20);
    const std::size_t during = returnedListRequests() - before;
    EXPECT_GE(during, 3u);
    EXPECT_LE(during, 5u);
}

// A reply without record sets leaves its request in the quote service's
// queue; the watch list's refresh used to stop there for good. The request
// is given up after the answer wait and the refresh goes on.
TEST_F(GridOutageTest, AReplyWithoutRecordSetsDoesNotStopTheWatchListsRefresh) {
    grid = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded() && !grid->stockArray().empty(); }));
    const auto demo = server.handlers().find("31000", "2");
    ASSERT_TRUE(demo.has_value());
    server.handlers().setReply("31000", "2", firmsim::Reply::ok({}));
    const std::size_t before = listRequests().size();
    pass(2 * (Settings().refreshInterval + ZELManager::kGiveUpSeconds));
    EXPECT_GE(listRequests().size(), before + 2) << "the refresh stopped";
    EXPECT_LE(manager.requestQueue().size(), 1u);

    // The server answers again: the list takes its rows again by itself.
    server.handlers().set("31000", "2", *demo);
    const std::size_t answered = listRequests().size();
    pass(Settings().refreshInterval + ZELManager::kGiveUpSeconds);
    EXPECT_GT(listRequests().size(), answered);
    EXPECT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));
    EXPECT_FALSE(grid->stockArray().empty());
    EXPECT_FALSE(grid->waitingSign().showsWords());
}

TEST_F(GridOutageTest, ListOpenedWhileTheServerIsGoneStopsWaitingAndCanBeLeft) {
    grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded(); }));
    const std::uint16_t port = server.port();
    server.stop();
    pass(2);

    auto second = kpGridController::init(22, "沪深A股成交额", 0, false, true);
    nav->pushViewController(second, false);
    foundation::RunLoop::main().poll();
    phone->window->layoutIfNeeded();
    ASSERT_NE(second->waitingOverlay(), nullptr);
    EXPECT_GE(second->waitingOverlay()->frame().origin.y, kpGridController::kTitleBarHeight);

    pass(ZELManager::kGiveUpSeconds + 1);
    EXPECT_EQ(second->waitingOverlay(), nullptr) << "the overlay leaves when no reply came";
    // Words in its place, below the title bar, that let the list be left.
    EXPECT_TRUE(second->waitingSign().showsWords());
    ASSERT_NE(second->waitingSign().hud(), nullptr);
    EXPECT_GE(second->waitingSign().hud()->frame().origin.y, kpGridController::kTitleBarHeight);

    // The server returns: the list fills by itself.
    bringServerBack(port);
    for (int i = 0; i < 12 && second->stockArray().empty(); ++i) {
        pass(1);
        foundation::RunLoop::main().runUntil([&] { return !second->stockArray().empty(); }, 0.3);
    }
    EXPECT_FALSE(second->stockArray().empty());
    EXPECT_FALSE(second->waitingSign().showsWords());

    // And the back button works throughout.
    auto* back = dynamic_cast<ui::Button*>(second->titleBar()->viewWithTag(kpGridController::kLeftButtonTag));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(phone->driver->tap(back));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(GridOutageTest, BackButtonIsNotCoveredWhileTheOverlayWaits) {
    grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded(); }));
    server.faults().add(firmsim::Fault(firmsim::FaultMode::NoReply), -1);
    auto second = kpGridController::init(22, "沪深A股成交额", 0, false, true);
    nav->pushViewController(second, false);
    foundation::RunLoop::main().poll();
    phone->window->layoutIfNeeded();
    ASSERT_NE(second->waitingOverlay(), nullptr);
    auto* back = dynamic_cast<ui::Button*>(second->titleBar()->viewWithTag(kpGridController::kLeftButtonTag));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(phone->driver->tap(back));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
