// The quote service against the demo server over a real connection: log-on,
// the menu tree, a ranking list, and one request of every class.
#include "support/ClientWait.h"
#include "QuoteTestState.h"

#include "firmsim/Server.h"
#include "foundation/AppHome.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"
#include "quote/ZELShellBridge.h"
#include "support/KitOnFirmsim.h"

#include <filesystem>

namespace {

class Screen : public ZELQuoteObserver {
public:
    // Keeps the bare pointer without owning the request; ask uses only how many have come.
    void responds(ZELBaseRequest& request) override { answered.push_back(&request); }
    std::vector<ZELBaseRequest*> answered;
};

firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

// Gives each test its own demo server and connects the process-wide manager to it. Tests go
// through ask, which sends one request, runs the loop until the screen has heard an answer, and
// hands back the response as the expected class.
class QuoteServiceIntegrationTest : public QuoteStateTest {
protected:
    // gtest makes a new fixture for each test, so the server and the screen start fresh; the
    // manager is shared and has to be reset by hand.
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    Screen screen;

    void SetUp() override {
        // The base class clears the shared state first, so nothing the connection sets up below is
        // wiped again.
        QuoteStateTest::SetUp();
        std::string error;
        // A fatal failure here skips the test body, but gtest still calls TearDown.
        ASSERT_TRUE(server.start(&error)) << error;
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        // The loading screen's part: requests may go once the connection is up.
        manager.setBconnected(true);
    }
    void TearDown() override {
        // The screen dies with the fixture while the manager lives on, so the manager has to let
        // go of it first.
        manager.removeObserver(&screen);
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        // The settings store is process-wide and is not covered by the resets above, so the keys
        // are removed one by one.
        auto& defaults = foundation::UserDefaults::standard();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer", "config_id", "config_version",
                                "zel_utid", "ZELPhoneNum", "ZELyybVersion"})
            defaults.removeObjectForKey(key);
        // With the cache file or the configuration keys left behind, the next test could find a
        // menu cache where logOnAndLoadMenus expects none.
        std::filesystem::remove(ZELMenuCachePath());
        QuoteStateTest::TearDown();
    }

    // Waits for real I/O; the virtual clock moves a little at a time, for
    // the kit's short delays (a resend, a renewal), never as far as a
    // request's time-out.
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }

    // Sends the request and waits for its answer.
    template <class Result>
    std::shared_ptr<Result> ask(std::shared_ptr<ZELBaseRequest> request) {
        // EXPECT with a plain return, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(request);
        if (!request) return nullptr;
        // Counted before sending, so an answer that arrives while SendRequest is still running is
        // noticed too.
        const std::size_t before = screen.answered.size();
        manager.SendRequest(request);
        // Waits for the count to grow, not for this very request, so requests have to be asked one
        // after another.
        EXPECT_TRUE(waitFor([&] { return screen.answered.size() > before; })) << request->idkey;
        EXPECT_TRUE(request->response) << request->idkey;
        // A failed EXPECT does not stop the function, so the response is checked again before it
        // is read.
        if (request->response) {
            EXPECT_TRUE(request->response->bsucess)
                << request->idkey << ": " << request->response->error.value_or("");
        }
        // Null both when no response came and when it is of another class. The failure is already
        // recorded by then, and callers test the result before they read it.
        auto result = std::dynamic_pointer_cast<Result>(request->response);
        EXPECT_TRUE(result) << request->idkey;
        return result;
    }

    // Logs on first, then shows that the cache gives nothing, then asks the server for the menus.
    // The cache check has to come before the menu request, whose answer makes the same call
    // succeed later.
    void logOnAndLoadMenus() {
        ASSERT_TRUE(ask<ZELResponse_LogonServer>(ZELRequest_LogonServer::requestWithObserver(&screen)));
        ASSERT_FALSE(manager.loadLogonMenuData()); // nothing cached yet
        ASSERT_TRUE(ask<ZELResponse_LogonMenu>(ZELRequest_LogonMenu::requestWithObserver(&screen)));
    }
};

} // namespace

TEST_F(QuoteServiceIntegrationTest, LogOnLoadMenusAndReadARankingList) {
    logOnAndLoadMenus();
    // An absent token and an empty one both fail here.
    EXPECT_FALSE(manager.session().value_or("").empty());
    EXPECT_EQ(ZELCurrentSessionToken(), manager.session());
    // The same id has to go out with the ranking request, where it is checked as cont_id.
    EXPECT_EQ(manager.config_id(), "1001");
    ASSERT_TRUE(manager.menuArray());
    EXPECT_EQ(PhlistMenuId, 2);
    EXPECT_EQ(ZxhqMenuId, 1);
    // The cache now belongs to the configuration held: the next start
    // reads it without asking.
    EXPECT_TRUE(manager.loadLogonMenuData());

    // The values set here are looked for in the server's log below; sort travels under the name
    // "type", so 6 is expected there as "6".
    auto ranking = ZELRequest_Price::requestWithObserver(&screen, 21);
    ranking->sort = 6;
    ranking->direct = 1;
    ranking->count = 15;
    ranking->offset = 0;
    auto result = ask<ZELResponse_Price>(ranking);
    // ASSERT, because the lines below read through both pointers.
    ASSERT_TRUE(result && result->stockArray);
    ASSERT_FALSE(result->stockArray->empty());
    // The count of 15 is an upper limit; a shorter list passes as well.
    EXPECT_LE(result->stockArray->size(), 15u);
    const auto& first = *result->stockArray->front();
    ASSERT_TRUE(first.fieldDes && first.fields);
    EXPECT_FALSE(first.fieldDes->empty());
    ASSERT_TRUE(first.toStockSelf());
    // The hidden market and class columns come last; price columns know
    // their field ids and whether the list sorts by them.
    EXPECT_EQ(first.fields->at(first.fields->size() - 2).textId, "exchid");
    EXPECT_EQ(first.fields->back().textId, "classid");
    // One sorting column with a field id above 0 is enough; the others may lack either.
    EXPECT_TRUE(std::any_of(first.fields->begin(), first.fields->end(),
                            [](const ZELField& f) { return f.bsort && f.sortId > 0; }));

    // What went out: the chosen sort and page, the configuration id, in
    // clear; the menu request went sealed.
    auto sent = server.log().entriesFor("31000", "2");
    // Exactly one entry, so the request was not sent twice; this also makes sent[0] valid.
    ASSERT_EQ(sent.size(), 1u);
    const auto& env = sent[0].envelope;
    EXPECT_EQ(env.value("type"), "6");
    EXPECT_EQ(env.value("direct"), "1");
    EXPECT_EQ(env.value("count"), "15");
    EXPECT_EQ(env.value("offset"), "0");
    EXPECT_EQ(env.value("cont_id"), "1001");
    EXPECT_FALSE(env.encrypted);
    auto menus = server.log().entriesFor("100", "2");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0].envelope.encrypted);
    // Answered requests must have left the manager's queue.
    EXPECT_TRUE(manager.requestQueue().empty());
}

// Runs in one test because some steps build on earlier ones: the menus are loaded first, the watch
// list is uploaded before it is downloaded, and a favourite is added before it is deleted.
TEST_F(QuoteServiceIntegrationTest, EveryRequestClassGetsAWellFormedDemoReply) {
    logOnAndLoadMenus();
    // Records an empty list under a readable name and lets the test go on.
    auto nonEmpty = [](const ZELInfoList& list, const char* what) { EXPECT_FALSE(list.empty()) << what; };

    auto search = ask<ZELResponse_Price>(ZELRequest_Search::requestWithObserver(&screen, "600"));
    ASSERT_TRUE(search && search->stockArray);
    EXPECT_FALSE(search->stockArray->empty());

    // This list is made of the securities the request itself carries, so two go in and two rows
    // must come back.
    auto watch = ZELRequest_Price::requestWithObserver(&screen, ZxhqMenuId);
    watch->stockArray = {stockSelf("600100", 2, 0), stockSelf("000001", 2, 0)};
    auto watchRows = ask<ZELResponse_Price>(watch);
    ASSERT_TRUE(watchRows && watchRows->stockArray);
    EXPECT_EQ(watchRows->stockArray->size(), 2u);

    auto members = ZELRequest_Price::requestWithObserver(&screen, 41, 1);
    members->count = 15;
    members->offset = 0;
    auto memberRows = ask<ZELResponse_Price>(members);
    ASSERT_TRUE(memberRows && memberRows->stockArray);
    EXPECT_FALSE(memberRows->stockArray->empty());
    // Looks at the address that was sent: the markets belong in it as "market=1|2". An address
    // never set counts as empty text and fails.
    EXPECT_NE(members->url.value_or("").find("market=1|2"), std::string::npos);

    // The company name is Chinese text, so this request also carries characters outside ASCII.
    auto funds = ZELRequest_Cyjj::requestWithObserver(&screen, "演示基金管理公司");
    funds->count = 15;
    auto fundRows = ask<ZELResponse_Price>(funds);
    ASSERT_TRUE(fundRows && fundRows->stockArray);
    EXPECT_FALSE(fundRows->stockArray->empty());

    auto mini = ZELRequest_Simplekmins::requestWithObserver(&screen);
    mini->strCode = "600100";
    mini->market = 2;
    auto miniResult = ask<ZELResponse_Simplekmins>(mini);
    ASSERT_TRUE(miniResult && miniResult->stock);
    EXPECT_TRUE(miniResult->stock->fields);

    auto kline = ZELRequest_kline::requestWithObserver(&screen);
    kline->strCode = "600100";
    kline->market = 2;
    kline->klnPeriod = 5;
    kline->count = 60;
    kline->direct = 1;
    kline->ind = 2;
    auto bars = ask<ZELResponse_kline>(kline);
    ASSERT_TRUE(bars);
    // 60 bars are asked for, but any number above zero passes, so the test does not depend on how
    // much the demo data holds.
    EXPECT_FALSE(bars->zelSet.empty());

    // The watch list goes up and comes back down.
    std::vector<stockSelf> downloaded;
    // The bridge is where the service meets the application's own watch list: this callback
    // supplies the list to upload, the next one receives the downloaded list.
    ZELShellBridge::shared().watchList = [] {
        return std::vector<stockSelf>{stockSelf("600036", 1, 0), stockSelf("399001", 1, 0)};
    };
    // Captures a local of this test by reference; the base TearDown replaces the bridge, so the
    // callback is not carried into the next test.
    ZELShellBridge::shared().replaceWatchList = [&](const std::vector<stockSelf>& list) {
        downloaded = list;
    };
    EXPECT_TRUE(ask<ZELResponse_UpLoad>(ZELRequest_UpLoad::requestWithObserver(&screen)));
    EXPECT_TRUE(ask<ZELResponse_DownLoad>(ZELRequest_DownLoad::requestWithObserver(&screen)));
    // Fatal on a wrong size, since the next line reads the first element.
    ASSERT_EQ(downloaded.size(), 2u);
    // The code and the market are joined by a dot: "600036" and 1 give "600036.1".
    EXPECT_EQ(downloaded[0].quoteCode(), "600036.1");

    auto companies =
        ask<ZELResponse_List>(ZELRequest_List::requestWithObserver(&screen, OpenfundcolistMenuId));
    ASSERT_TRUE(companies && companies->mainTitles);
    EXPECT_FALSE(companies->mainTitles->empty());

    // From here on a null result does not end the test: ask has already recorded the failure, and
    // the remaining classes still get their turn.
    auto news = ask<ZELResponse_News>(ZELRequest_News::requestWithObserver(&screen, InfolistMenuId, 61, 12));
    if (news) nonEmpty(news->infolistArray, "news");
    auto favourites =
        ask<ZELResponse_News_Favorited>(ZELRequest_News_Favorited::requestWithObserver(&screen));
    if (favourites) nonEmpty(favourites->infolistArray, "favourites");
    auto score = ask<ZELResponse_News_Score>(ZELRequest_News_Score::requestWithObserver(&screen, "1001", 2));
    if (score) nonEmpty(score->infolistArray, "score");
    auto add = ask<ZELResponse_News_AddFavorited>(
        ZELRequest_News_AddFavorited::requestWithObserver(&screen, "1001", "演示标题", "2026-12-12"));
    if (add) nonEmpty(add->infolistArray, "add favourite");
    // Deletes the id that was added just before.
    auto del = ask<ZELResponse_News_DelFavorited>(
        ZELRequest_News_DelFavorited::requestWithObserver(&screen, "1001"));
    if (del) nonEmpty(del->infolistArray, "delete favourite");

    auto f10 = ask<ZELResponse_F10>(
        ZELRequest_F10::requestWithObserver(&screen, F10MenuId, 71, "600100", 2, "20261212"));
    if (f10) nonEmpty(f10->infoContent, "f10");
    // Only the first pair names its type; the element type of the list is deduced from it and the
    // others are built to match.
    for (auto [menu, sub] : {std::pair{Jjf10MenuId, 81}, {Zqf10MenuId, 101}, {Qzf10MenuId, 111}}) {
        auto other = ask<ZELResponse_F10>(
            ZELRequest_F10::requestWithObserver(&screen, menu, sub, "600100", 2, "20261212"));
        if (other) nonEmpty(other->infoContent, "fund, bond and warrant f10");
    }
    // The answer's class depends on the number asked for: ZELRequest_F10 with 71 gave a text
    // above, with 73 it must give a ZELResponse_XXLD holding a list.
    auto mines = ask<ZELResponse_XXLD>(
        ZELRequest_F10::requestWithObserver(&screen, F10MenuId, 73, "600100", 2, "20261212"));
    if (mines) nonEmpty(mines->infolistArray, "information mines");
    auto mine = ask<ZELResponse_F10>(
        ZELRequest_F10_XXLD_Content::requestWithObserver(&screen, "600100", 2, "9001", "20261212"));
    if (mine) nonEmpty(mine->infoContent, "information mine text");

    auto stockNews =
        ask<ZELResponse_StockNews>(ZELRequest_StockNews::requestWithObserver(&screen, 7, "600000"));
    if (stockNews) nonEmpty(stockNews->infolistArray, "stock news");
    auto reports =
        ask<ZELResponse_StockReports>(ZELRequest_StockReports::requestWithObserver(&screen, "600000"));
    if (reports) nonEmpty(reports->infolistArray, "reports");
    EXPECT_EQ(ArticleFuncNo, 26);
    auto report = ask<ZELResponse_StockReportsNews>(
        ZELRequest_StockReportsNews::requestWithObserver(&screen, ArticleFuncNo, "501"));
    if (report) nonEmpty(report->infolistArray, "report text");

    auto ticks =
        ask<ZELResponse_StockCJMX>(ZELRequest_StockCJMX::requestWithObserver(&screen, "600100", 2, 20, 0));
    ASSERT_TRUE(ticks);
    EXPECT_FALSE(ticks->zelArray.empty());
    auto quote =
        ask<ZELResponse_StockCurData>(ZELRequest_StockCurData::requestWithObserver(&screen, "600100", 2));
    ASSERT_TRUE(quote);
    EXPECT_TRUE(quote->zelResult);
    auto intraday = ask<ZELResponse_StockFschart>(
        ZELRequest_StockFschart::requestWithObserver(&screen, "600100", 2, 0, 999999999));
    ASSERT_TRUE(intraday);
    EXPECT_FALSE(intraday->zelSet.empty());

    auto scores =
        ask<ZELResponse_StockZhenduan>(ZELRequest_StockZhenduan::requestWithObserver(&screen, "600000"));
    if (scores) nonEmpty(scores->infolistArray, "diagnosis scores");
    // The detail request needs a section's link, taken from the first title, so missing or empty
    // titles end the test here.
    ASSERT_TRUE(ZdJbmTitles);
    ASSERT_FALSE(ZdJbmTitles->empty());
    // Copied out of the title, so the link stays valid whatever later answers do to the titles.
    const std::string sectionLink = ZdJbmTitles->front().text("link");
    auto detail = ask<ZELResponse_StockZhenduanDetailed>(
        ZELRequest_StockZhenduanDetailed::requestWithObserver(&screen, "600000", sectionLink));
    if (detail) {
        nonEmpty(detail->infolistArray, "diagnosis detail");
        // nonEmpty only records an empty list, so the size is checked again before front() is
        // read.
        if (!detail->infolistArray.empty()) {
            EXPECT_EQ(detail->infolistArray.front().text("itype"), "0");
        }
    }

    // After all these requests none may still be waiting in the queue.
    EXPECT_TRUE(manager.requestQueue().empty());
}

// Registers without logging on first.
TEST_F(QuoteServiceIntegrationTest, RegistrationAnswersSetTheTerminalIdentity) {
    auto registered = ask<ZELResponse_Register>(ZELRequest_Register::requestWithObserver(&screen));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->utid, "DEMO0001");
    ASSERT_TRUE(registered->smsnum);
    EXPECT_EQ(registered->smsnum->size(), 2u);
    // The terminal id has to reach both the manager and the settings, where TearDown removes it
    // again.
    EXPECT_EQ(manager.utid(), "DEMO0001");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("zel_utid"), "DEMO0001");
    EXPECT_TRUE(ask<ZELResponse_RegBackground>(ZELRequest_RegBackground::requestWithObserver(&screen)));
}

TEST_F(QuoteServiceIntegrationTest, RenewedSessionAndRefreshSwitchReachTheQuoteService) {
    ASSERT_TRUE(ask<ZELResponse_LogonServer>(ZELRequest_LogonServer::requestWithObserver(&screen)));
    // A copy, to be compared with the token held after the renewal.
    const auto first = manager.session();
    ASSERT_TRUE(first && !first->empty());

    // The server forgets the session: the kit renews it, the quote service
    // keeps the new one, and the request is still answered.
    server.expireSessions();
    auto quote =
        ask<ZELResponse_StockCurData>(ZELRequest_StockCurData::requestWithObserver(&screen, "600100", 2));
    ASSERT_TRUE(quote);
    EXPECT_TRUE(quote->zelResult);
    ASSERT_TRUE(manager.session());
    // A different token shows that the session was really renewed; the next check shows that the
    // kit and the manager hold the same one.
    EXPECT_NE(manager.session(), first);
    EXPECT_EQ(ZELCurrentSessionToken(), manager.session());

    // Back from the background: the refresh-tag reply sets the switch.
    manager.setRefresh("0");
    // The switch was put to "0" beforehand, so the "1" awaited below shows that it was set anew.
    ZELNetwork::network().enterToBackground();
    ZELNetwork::network().wakeupFromBackground();
    // The reply has to come over the connection first, so the switch is waited for, not read at
    // once.
    EXPECT_TRUE(waitFor([&] { return manager.refresh() == "1"; }));
}
