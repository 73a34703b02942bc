// A quote list while the server goes away and comes back on the same port:
// the waiting overlay gives way to words and never covers the back button,
// and when the server returns the list refreshes again by itself, at its
// usual pace (one refresh loop, not two).
#include "GridFirmsimSupport.h"

#include "market/kpGridController.h"
#include "support/ClientWait.h"
#include "shell/GlobalConfig.h"
#include "ui/Button.h"

#include <set>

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

// The server takes the list's question and never answers it, or keeps the
// line open and answers nothing at all: the line goes silent and is made
// again every 15 s, and each time the list used to ask again with a fresh
// answer wait, so that it stood under "请稍候..." for as long as that
// lasted. The wait is the customer's: words come within the answer wait and
// stay while the list goes on asking, and the rows, when they come, take
// their place.
TEST_F(GridOutageTest, AListNeverAnsweredEndsInWordsHoweverOftenTheLineIsMadeAgain) {
    struct Case {
        const char* name;
        std::int32_t menu;
        const char* title;
        firmsim::FaultMode mode;
        const char* sfunc; // "": every request
    };
    auto& loop = foundation::RunLoop::main();
    for (const Case& c : {Case{"ranking list", 21, "沪深A股涨幅", firmsim::FaultMode::NoReply, "2"},
                          Case{"watch list", ZxhqMenuId, "我的自选", firmsim::FaultMode::NoReply, "2"},
                          Case{"ranking list, silent line", 21, "沪深A股涨幅", firmsim::FaultMode::Silent, ""},
                          Case{"watch list, silent line", ZxhqMenuId, "我的自选", firmsim::FaultMode::Silent, ""}}) {
        SCOPED_TRACE(c.name);
        const bool silent = c.mode == firmsim::FaultMode::Silent;
        server.faults().add({firmsim::Fault(c.mode), silent ? "" : "31000", c.sfunc, -1, false});
        const std::function<bool(const std::string&)> swallowed =
            silent ? [](const std::string&) { return true; } : testsupport::requestsOf("ZELRequestPrice");
        const std::size_t before = listRequests().size();
        grid = kpGridController::init(c.menu, c.title, 0, false, true);
        nav = show(grid);
        const double asked = loop.now();
        phone->window->layoutIfNeeded();
        ASSERT_NE(grid->waitingOverlay(), nullptr);

        ASSERT_TRUE(testsupport::passUntil([&] { return grid->waitingSign().showsWords(); },
                                           ZELManager::kGiveUpSeconds + 1, swallowed));
        EXPECT_LE(loop.now() - asked, ZELManager::kGiveUpSeconds + 0.5);
        EXPECT_EQ(grid->waitingSign().words(), ZELManager::kGivenUpText);
        EXPECT_NE(phone->driver->findByText(ZELManager::kGivenUpText), nullptr);
        // Asked again meanwhile, on a line made again (the server logs it
        // in its own time).
        EXPECT_TRUE(waitFor([&] {
            std::set<std::uint64_t> lines;
            const auto asks = listRequests();
            for (std::size_t i = before; i < asks.size(); ++i)
                lines.insert(asks[i].connection);
            return lines.size() >= 2;
        }));

        // The words stay while the list goes on asking.
        const std::size_t told = listRequests().size();
        EXPECT_FALSE(testsupport::passUntil([&] { return !grid->waitingSign().showsWords(); }, 40, swallowed));
        EXPECT_TRUE(waitFor([&] { return listRequests().size() > told; }));

        // The server answers again (a line it silenced stays silent: the
        // next one is answered).
        server.faults().clear();
        ASSERT_TRUE(testsupport::passUntil([&] { return !grid->stockArray().empty(); }, 60,
                                           testsupport::leftOnTheSilencedLine(silent)));
        EXPECT_FALSE(grid->waitingSign().showsWords());
        EXPECT_EQ(grid->waitingOverlay(), nullptr);
        phone->window->setRootViewController(nullptr);
        nav.reset();
        grid.reset();
    }
}

// The session expires and its renewal takes longer than the answer wait:
// nothing is owed on the line meanwhile, so the line is kept (not dropped
// as silent when it resumes), and the list's next answer comes on it.
TEST_F(GridOutageTest, ALinePausedForASessionRenewalLongerThanTheAnswerWaitIsKept) {
    grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitFor([&] { return grid->bResponded() && grid->stockArray().size() >= 15; }));
    auto& network = ZELNetwork::network();
    const std::uint64_t stream = network.connection()->streamNumber();
    auto gate = std::make_shared<firmsim::Gate>();
    firmsim::Fault hold(firmsim::FaultMode::Delay);
    hold.gate = gate;
    server.faults().add({hold, "100.1", "1", 1, false});
    server.expireSessions();
    // The refresh meets the expired session; the renewal is held.
    ASSERT_TRUE(testsupport::waitForClient([&] { return network.isAwaitingSessionRenewal(); }, 10));
    auto& loop = foundation::RunLoop::main();
    for (double t = 0; t < ZELManager::kGiveUpSeconds + 6; t += 0.5) {
        loop.advance(0.5);
        loop.poll();
    }
    ASSERT_TRUE(network.isAwaitingSessionRenewal());
    // Renewed, the line carries the list's question again; its answer takes
    // a while, over the line's silence checks.
    const std::size_t asked = listRequests().size();
    auto answer = holdNextReply("31000", "2");
    gate->open();
    ASSERT_TRUE(waitFor([&] { return !network.isAwaitingSessionRenewal() && listRequests().size() > asked; }));
    for (int i = 0; i < 4; ++i) {
        loop.advance(1);
        loop.poll();
    }
    answer->open();
    ASSERT_TRUE(testsupport::waitForClient([&] { return testsupport::clientIdle(); }, 15));
    ASSERT_NE(network.connection(), nullptr);
    EXPECT_EQ(network.connection()->streamNumber(), stream);
    EXPECT_EQ(network.connection()->lastDropReason(), ZELConnection::DropReason::None);
    EXPECT_EQ(grid->stockArray().size(), 15u);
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
