#pragma once

// The fixtures of the requester and submit tests: a page with one query, a
// page that submits a buy as the stock pages do, on a phone window with the
// fake trade network and the alert recorder.

#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/RecordSetBuilder.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsConfig.h"
#include "support/PhoneWindow.h"
#include "support/UnopenableFile.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/TradeSubmitNote.h"
#include "trade/framework/TradeUnknownOutcomes.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/ResubmitQuestion.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

namespace tradetest {

// The server's time as the quote service's log-on answer of the run told
// it, which the marks' trading days go by: none while it lives, unless
// told, and none once it goes.
class ServerTime {
public:
    ServerTime() { forget(); }
    ~ServerTime() { forget(); }
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;
    // A log-on answer comes now, telling this time, its request asked just
    // before.
    static void tell(double secondsSince1970) {
        ZELLogonState::shared().serverTimeTold(foundation::Date(secondsSince1970),
                                               foundation::RunLoop::main().nowCountingSleep());
    }
    // A new run: no log-on answer yet.
    static void forget() {
        ZELLogonState::shared().serverClock.reset();
        ZELLogonState::shared().latestWhenFirstHeard.reset();
    }
};

// The machine's boot-time and monotonic clocks as the run loop reads them,
// standing still (the loop's clock is the virtual one); sleep() is a
// suspend: the boot-time clock runs on alone.
class SuspendClocks {
public:
    SuspendClocks() {
        foundation::RunLoop::main().setSuspendClocksForTesting([this] { return readings_; });
    }
    ~SuspendClocks() { foundation::RunLoop::main().setSuspendClocksForTesting(nullptr); }
    SuspendClocks(const SuspendClocks&) = delete;
    SuspendClocks& operator=(const SuspendClocks&) = delete;
    void sleep(double seconds) { readings_.boottime += seconds; }

private:
    foundation::RunLoop::SuspendClocks readings_{1000, 1000};
};

// The quote service's log-on request, asked through its manager now; its
// answer, when it comes, tells the server's time (written when the server
// answered) as the manager reads it.
class LogonRequest {
public:
    LogonRequest() {
        auto& manager = ZELManager::sharedZELManager();
        manager.resetForTesting();
        manager.setSender([](ZELRequestObserver& observer, const std::string& key, std::uint32_t) {
            observer.requestStringForIndentifier(key);
        });
        manager.setDeviceTextsSource([] {
            ZELDeviceTexts texts;
            texts.userKey = "UK";
            texts.seal = [](const std::string& text) { return text; };
            return texts;
        });
        manager.setBconnected(true);
        manager.SendRequest(request_);
    }
    ~LogonRequest() { ZELManager::sharedZELManager().resetForTesting(); }
    LogonRequest(const LogonRequest&) = delete;
    LogonRequest& operator=(const LogonRequest&) = delete;
    void answer(double serverTime) {
        static const foundation::DateFormatter day("yyyyMMdd"), time("HH:mm:ss");
        const foundation::Date at(serverTime);
        const auto body = RecordSetBuilder::body({RecordSetBuilder()
                                                      .column("servdate", RecordSetBuilder::Text)
                                                      .column("servtime", RecordSetBuilder::Text)
                                                      .row({day.stringFromDate(at), time.stringFromDate(at)})});
        ZELManager::sharedZELManager().respondWithRecordSetForIndentifierWithData(
            ZELTCRS::buildMuTableTCRSWithData(body), request_->idkey, body);
    }

private:
    std::shared_ptr<ZELRequest_LogonServer> request_ = ZELRequest_LogonServer::requestWithObserver(nullptr);
};

// An entry of the marks file as the app keeps it.
inline foundation::Value markEntry(const std::string& order, double sentAt,
                                   std::optional<double> serverSentAt = std::nullopt) {
    auto entry = foundation::Value::dictionary({{"order", order},
                                                {"what", "操作类别:买入委托"},
                                                {"checkIn", "委托查询"},
                                                {"sentAt", foundation::Value::date(sentAt)},
                                                {"happened", "网络连接中断"},
                                                {"answered", false}});
    if (serverSentAt) entry["serverSentAt"] = foundation::Value::date(*serverSentAt);
    return entry;
}

// Writes the account's marks file as a version of the app would, sealed;
// its bytes.
inline foundation::Bytes writeMarksFile(const std::string& account, foundation::Value::Array entries) {
    const auto plain = foundation::propertyListToBytes(
        foundation::Value::dictionary({{"account", account}, {"outcomes", std::move(entries)}}),
        foundation::PlistFormat::Binary);
    const auto sealed = plain ? ZELEncryptLocalData(*plain) : std::nullopt;
    EXPECT_TRUE(sealed);
    if (!sealed) return {};
    std::filesystem::create_directories(TradeUnknownOutcomes::folderPath());
    EXPECT_TRUE(foundation::writeFileAtomically(TradeUnknownOutcomes::pathFor(account), *sealed));
    return *sealed;
}

// A page with one query, as the trade pages write them.
class QuotePage : public SMTradeBaseView {
public:
    using SMTradeBaseView::SMTradeBaseView;
    std::vector<std::string> names;
    void query(const std::string& code) {
        requests().send("TradeReqStkInfo", TradeNetwork::kQueryTries,
                        TradeRequestText().functions(500, 101).session().pair("stkcode", code),
                        [this](const ZELTCRS::List& sets) {
                            trade::forEachRow(*sets.at(0), [&](ZELTCRS& row) {
                                names.push_back(row.toStringWithFieldName("stkname"));
                            });
                        });
    }
};

class TradeRequesterTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    ServerTime serverTime;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<QuotePage> page = std::make_shared<QuotePage>(gfx::Rect{0, 46, 320, 370});
    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString("fundid=1&trdpwd=9", {});
        phone.window->addSubview(page);
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }
};

// A submit page: its order, as the stock pages send it, noted as confirmed;
// it acts on its stock.
class OrderPage : public QuotePage {
public:
    using QuotePage::QuotePage;
    bool order(const std::string& code, const std::string& qty = "100", std::string checkIn = "委托查询") {
        return requests().submit("Order", {what(code, qty), std::move(checkIn)}, text(code, qty), nullptr);
    }
    // The same order, its answer read by the page: a reply without the
    // order's number says the outcome is unknown.
    bool orderReading(const std::string& code, const std::string& qty = "100") {
        auto tell = trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知");
        return requests().submit("Order", {what(code, qty), "委托查询", tell}, text(code, qty),
                                 [this, tell](const ZELTCRS::List& sets) { tellAnswer("Order", tell, sets); });
    }

private:
    static std::string what(const std::string& code, const std::string& qty) {
        return "操作类别:买入委托\n证券代码:" + code + "\n买入数量:" + qty;
    }
    static TradeRequestText text(const std::string& code, const std::string& qty) {
        return TradeRequestText()
            .functions(500, 6)
            .session()
            .pair("stkcode", code)
            .pair("qty", qty)
            .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()));
    }
};

// 2026-12-10 14:30:00 in GMT+8, within the day's session.
inline constexpr double kInSession = 1796884200;

class TradeResubmitTest : public TradeRequesterTest {
protected:
    std::shared_ptr<OrderPage> orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    void SetUp() override {
        TradeRequesterTest::SetUp();
        foundation::WallClock::useRunLoop(kInSession);
        ServerTime::tell(kInSession);
        phone.window->addSubview(orders);
    }
    void TearDown() override {
        foundation::WallClock::useSystem();
        TradeRequesterTest::TearDown();
    }
    void logIn(const std::string& session) {
        TradeDataBase::sharedInstance().clearDataBase();
        TradeDataBase::sharedInstance().setErString(session, {});
    }
    // The order goes and the line breaks before its answer.
    void lose(const std::string& code = "600100") {
        ASSERT_TRUE(orders->order(code));
        net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
        modals.closeAll();
    }
    // Whether the order asks before it goes ("取消" answers the question; an
    // order that goes gets the counter's answer).
    bool asks(const std::string& code = "600100") {
        modals.clear();
        const std::size_t before = net.count("Order");
        EXPECT_TRUE(orders->order(code));
        const bool asked = !modals.question().empty();
        if (asked)
            modals.press("取消");
        else
            net.reply("Order", {});
        EXPECT_EQ(net.count("Order"), before + (asked ? 0 : 1));
        modals.closeAll();
        return asked;
    }
    // The app starts again: what the trade store held in memory is gone,
    // the home keeps what it keeps; a new page. Its log-on answer tells the
    // server's time: the phone's (its clock right), or the given one
    // (nothing: no answer yet).
    void restart() { restart(foundation::Date::now().timeIntervalSince1970()); }
    void restart(std::optional<double> server) {
        ServerTime::forget();
        if (server) ServerTime::tell(*server);
        TradeDataBase::sharedInstance().restartForTesting();
        orders->removeFromSuperview();
        orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(orders);
    }
    static std::string markFile(const std::string& session) {
        TradeDataBase::sharedInstance().setErString(session, {});
        return TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
    }
};

} // namespace tradetest
