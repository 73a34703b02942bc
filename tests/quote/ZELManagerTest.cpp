/*
 * Drives the request manager without a network. A test sends a request, a sender lambda notes the
 * send and asks for the text at once, and the test then feeds a reply or an error back under the
 * request's idkey. A recording screen shows what the observer was handed and in which order. The
 * manager is one shared object, so the fixture resets it around each test. Waits are played by
 * advancing the main run loop, which brings on next-turn failures, give-ups and the release of
 * withdrawn requests.
 */
#include "QuoteTestState.h"
#include "RecordSetBuilder.h"

#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"

using B = RecordSetBuilder;

namespace {

// A screen that records what the quote service hands it.
class Screen : public ZELQuoteObserver {
public:
    // Records the request and its response before running the hook, so a hook that sends or
    // withdraws requests finds the record of this answer complete.
    void responds(ZELBaseRequest& request) override {
        answered.push_back(&request);
        responses.push_back(request.response);
        if (onRespond) onRespond(request);
    }
    // Plain pointers that own nothing: they serve for identity checks and may outlive the request
    // they name.
    std::vector<ZELBaseRequest*> answered;
    // Shared ownership keeps each response readable after its request has been released.
    std::vector<std::shared_ptr<ZELBaseResponse>> responses;
    // Empty unless a test sets it, and then run inside the manager's delivery, which lets a test
    // re-enter the manager from a callback.
    std::function<void(ZELBaseRequest&)> onRespond;
};

// One entry per call of the sender, so the size of the list is the number of sends.
struct Sent {
    std::string key;
    std::uint32_t tries;
    std::optional<std::string> text; // what the network got when it asked at once
};

// Fixture that starts each test with a freshly reset manager, marked as connected, whose sends end
// up in a list.
class ManagerTest : public QuoteStateTest {
protected:
    ZELManager& manager = ZELManager::sharedZELManager();
    std::vector<Sent> sent;

    // The order matters: a reset leaves the manager unconnected, so the connection flag has to be
    // set after it.
    void SetUp() override {
        QuoteStateTest::SetUp();
        manager.resetForTesting();
        // Like the network: the text is asked for inside the send call.
        manager.setSender([this](ZELRequestObserver& observer, const std::string& key, std::uint32_t tries) {
            // The text is looked up by key from inside the send, so the manager must already have
            // the request on record when it calls the sender.
            sent.push_back({key, tries, observer.requestStringForIndentifier(key)});
        });
        // Fixed device values make the expected request texts comparable word for word. The seal
        // only wraps its input in angle brackets, which shows exactly which part of a text passed
        // through it, as in DIRECTENC=<utid=U1...>.
        manager.setDeviceTextsSource([] {
            ZELDeviceTexts t;
            t.userKey = "UK";
            t.seal = [](const std::string& text) { return "<" + text + ">"; };
            t.model = "Phone";
            t.systemVersion = "6.1";
            return t;
        });
        manager.setBconnected(true);
    }
    void TearDown() override {
        manager.resetForTesting();
        // The defaults outlive a test. Left in place, the first key would keep turning compression
        // off, and the second would be picked up as the utid by the next reset.
        foundation::UserDefaults::standard().removeObjectForKey("ZELCompressIsNotOn");
        foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
        QuoteStateTest::TearDown();
    }

    // Encodes the builders to a body and parses that body again, so the tests hand over record
    // sets that came through the parser and not hand-made ones.
    static ZELRequestObserver::RecordSets sets(std::initializer_list<RecordSetBuilder> builders) {
        return ZELTCRS::buildMuTableTCRSWithData(B::body(builders));
    }
    // Hands over the parsed sets together with the raw body they came from. The result is the
    // manager's own return value and does not prove delivery: it is also true for a key that was
    // never queued.
    bool reply(const std::string& key, std::initializer_list<RecordSetBuilder> builders) {
        return manager.respondWithRecordSetForIndentifierWithData(sets(builders), key, B::body(builders));
    }
    // One quote row. The packed price is 1035 with 2 decimals, which reads back as "10.35".
    static RecordSetBuilder quoteRows() {
        return B()
            .column("code", B::Text)
            .column("zjcj", B::Packed)
            .row({std::string("600000"), B::packed(1035, 2)});
    }
};

} // namespace

TEST_F(ManagerTest, BeforeTheConnectionCameUpRequestsAreDroppedSilently) {
    Screen screen;
    // Undoes the connected state that SetUp established.
    manager.setBconnected(false);
    auto request = ZELRequest_Search::requestWithObserver(&screen, "600");
    manager.SendRequest(request);
    EXPECT_TRUE(manager.requestQueue().empty());
    EXPECT_TRUE(sent.empty());
    // The dropped request was never queued, so its reply is accepted with true and yet reaches no
    // screen.
    EXPECT_TRUE(reply(request->idkey, {quoteRows()}));
    EXPECT_TRUE(screen.answered.empty());
}

TEST_F(ManagerTest, SendsUnderTheRequestKeyWithItsTriesAndKeepsItQueued) {
    Screen screen;
    auto request = ZELRequest_Search::requestWithObserver(&screen, "600");
    manager.SendRequest(request);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, request->idkey);
    EXPECT_EQ(sent[0].tries, 3u);
    ASSERT_EQ(manager.requestQueue().size(), 1u);
    // Sending does not take the request off the queue; it has to stay there so that the reply can
    // find it by key.
    EXPECT_EQ(manager.requestQueue()[0], request);
    // The class part of this key is right but the number belongs to no queued request, so the
    // lookup goes by the whole key and gives no text.
    EXPECT_EQ(manager.requestStringForIndentifier("ZELRequestSearch[0]"), std::nullopt);
}

TEST_F(ManagerTest, RequestTextsByClass) {
    auto& state = ZELLogonState::shared();
    // Both bridge values turn up in the registration texts: the hardware id as hwID, udid or hwid,
    // the user name as phonenum.
    ZELShellBridge::shared().hardwareId = [] { return std::optional<std::string>("AA:BB"); };
    ZELShellBridge::shared().userName = [] { return std::optional<std::string>("13800000000"); };
    auto kline = ZELRequest_kline::requestWithObserver(nullptr);
    // Code and market are joined in the text, 600000 and 1 giving code=600000.1, and klnPeriod 5
    // becomes type=5.
    kline->strCode = "600000";
    kline->market = 1;
    kline->klnPeriod = 5;
    kline->count = 100;
    kline->direct = 1;
    auto cyjj = ZELRequest_Cyjj::requestWithObserver(nullptr, "ABC");
    cyjj->count = 15;

    struct Case {
        const char* what;
        std::shared_ptr<ZELBaseRequest> request;
        // Log-on state set before the send. An absent value is not written alike everywhere: the
        // menu request puts (null) for a missing configuration id, registration leaves utid=
        // empty, and ivcode is left out when there is no invitation.
        std::optional<std::string> configId, utid, invite;
        std::optional<std::string> text;
    };
    // The requests are built before the loop sets the state, so an expected cont_id=1001 shows
    // that the text is made at send time from the state of that moment. The k-line case expects
    // cont_id=10 although the state holds 1001; its version still follows the state.
    const std::vector<Case> cases = {
        {"menu before log-on",
         ZELRequest_LogonMenu::requestWithObserver(nullptr),
         {},
         {},
         {},
         "TC_MFUNCNO=100&TC_SFUNCNO=2&cont_id=(null)&cont_version=(null)&curver=(null)&tc_packageid=2"},
        {"search with the configuration id",
         ZELRequest_Search::requestWithObserver(nullptr, "600"),
         "1001",
         {},
         {},
         "tc_mfuncno=31000&tc_sfuncno=10&type=1&offset=0&count=100&pattern=600&cont_id=1001&cont_version=V"},
        {"fund list carries the configuration id",
         cyjj,
         "1001",
         {},
         {},
         "tc_mfuncno=504&tc_sfuncno=37&taname=ABC&count=15&poststr=&cont_id=1001&cont_version=V"},
        {"k-line carries 10",
         kline,
         "1001",
         {},
         {},
         "tc_mfuncno=31000&tc_sfuncno=22&code=600000.1&date=0&type=5&direct=1&count=100"
         "&techname=USEMA|3|5|10|30&cont_id=10&cont_version=V"},
        {"log-on with invitation",
         ZELRequest_LogonServer::requestWithObserver(nullptr),
         {},
         "U1",
         "INV",
         "TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=UK&DIRECTENC=<utid=U1&imei=&imsi=&soft_name=400&soft_version=1."
         "3.9"
         "&model=Phone&osid=6.1&ivcode=INV>"},
        {"registration",
         ZELRequest_Register::requestWithObserver(nullptr),
         {},
         {},
         {},
         "TC_MFUNCNO=100&TC_SFUNCNO=20&userKey=UK&DIRECTENC=<utid=&imei=&imsi=&soft_name=400&soft_version=1."
         "3.9"
         "&model=Phone&osid=6.1>&hwID=AA:BB"},
        {"background registration",
         ZELRequest_RegBackground::requestWithObserver(nullptr),
         {},
         {},
         {},
         "TC_MFUNCNO=100&TC_SFUNCNO=21&userKey=UK&soft_name=400&soft_version=1.3.9&phonenum=13800000000"
         "&udid=AA:BB&model=Phone&osid=6.1&hwid=AA:BB"},
        {"a list of no menu has no text",
         ZELRequest_List::requestWithObserver(nullptr, 77),
         "1001",
         {},
         {},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.config_id = c.configId;
        // The version is present exactly when the configuration id is.
        state.config_version = c.configId ? std::optional<std::string>("V") : std::nullopt;
        state.utid = c.utid;
        state.inviteText = c.invite;
        // Cleared for each case so that the count below speaks of this send alone. The manager's
        // queue is left to grow.
        sent.clear();
        manager.SendRequest(c.request);
        // One without a text is not sent (its failure follows on the next
        // loop turn).
        ASSERT_EQ(sent.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(sent[0].text, c.text);
        }
    }
    // Nothing was answered and the run loop was not advanced, so the request without a text is
    // still queued too.
    EXPECT_EQ(manager.requestQueue().size(), cases.size());
}

TEST_F(ManagerTest, EncryptionAndCompressionByKey) {
    // No request is queued here: the answer comes from the class name at the front of the key,
    // whatever the number in brackets.
    for (const char* key : {"ZELRequestLogonMenu[1]", "ZELRequestDownLoad[2]", "ZELRequestUpLoad[3]"})
        EXPECT_EQ(manager.requestEcryptForIndentifier(key), true) << key;
    for (const char* key : {"ZELRequestLogonServer[1]", "ZELRequestPrice[2]", "ZELRequestRegister[3]"})
        EXPECT_EQ(manager.requestEcryptForIndentifier(key), false) << key;
    EXPECT_EQ(manager.requestCompressForIndentifier("ZELRequestPrice[1]"), true);
    // The setting is worded the other way round, so true turns compression off. It takes effect on
    // the next question, without a reset.
    foundation::UserDefaults::standard().setBool("ZELCompressIsNotOn", true);
    EXPECT_EQ(manager.requestCompressForIndentifier("ZELRequestPrice[1]"), false);
}

TEST_F(ManagerTest, AnswerIsReadIntoTheResultCalledBackOnceAndDequeued) {
    Screen screen;
    auto request = ZELRequest_Search::requestWithObserver(&screen, "600");
    manager.SendRequest(request);
    EXPECT_TRUE(reply(request->idkey, {quoteRows()}));
    ASSERT_EQ(screen.answered.size(), 1u);
    EXPECT_EQ(screen.answered[0], request.get());
    // A search is answered with the same response type as a price request.
    auto result = std::dynamic_pointer_cast<ZELResponse_Price>(request->response);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->bsucess);
    ASSERT_TRUE(result->stockArray);
    ASSERT_EQ(result->stockArray->size(), 1u);
    // Field 1 is the second column of quoteRows, the packed price.
    EXPECT_EQ(result->stockArray->at(0)->fields->at(1).value, "10.35");
    EXPECT_TRUE(manager.requestQueue().empty());
    // A second reply under the same key finds nothing.
    reply(request->idkey, {quoteRows()});
    // The count stays at one because the first reply already took the request off the queue.
    EXPECT_EQ(screen.answered.size(), 1u);
}

TEST_F(ManagerTest, FailuresReachTheScreenAsFailedResults) {
    Screen screen;
    auto errorSet = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    auto failed = ZELRequest_StockCurData::requestWithObserver(&screen, "600001", 1);
    manager.SendRequest(errorSet);
    manager.SendRequest(failed);
    // A record set named "error" is turned into a failed response that carries the text of its msg
    // column.
    reply(errorSet->idkey, {B("error").column("msg", B::WText).row({std::string("代码不存在")})});
    // The other way to fail: an error reported for the key, whose text ends up in the response's
    // error.
    manager.respondWithError({ZELErrorTextDecrypt, ZELErrorCodeBody}, failed->idkey);
    ASSERT_EQ(screen.responses.size(), 2u);
    for (const auto& response : screen.responses) {
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->bsucess);
    }
    EXPECT_EQ(screen.responses[0]->error, "代码不存在");
    EXPECT_EQ(screen.responses[1]->error, "解密错误");
    EXPECT_TRUE(manager.requestQueue().empty());
}

// A request whose text cannot be built (here: a list of a menu the tree does
// not hold) used to wait in the queue for ever, its screen waiting with it.
TEST_F(ManagerTest, RequestWithoutATextIsAnsweredWithAFailureOnTheNextTurn) {
    Screen screen, leaving;
    auto unbuilt = ZELRequest_List::requestWithObserver(&screen, 987654);
    auto withdrawn = ZELRequest_List::requestWithObserver(&leaving, 987655);
    manager.SendRequest(unbuilt);
    manager.SendRequest(withdrawn);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(screen.answered.empty()); // never from inside the send call
    // Withdrawn after the send but before the loop turns, so the failure already due must find out
    // that this screen has gone.
    manager.removeObserver(&leaving);
    // A hundredth of a second is enough: this failure does not sit out the answer wait.
    foundation::RunLoop::main().advance(0.01);
    ASSERT_EQ(screen.responses.size(), 1u);
    EXPECT_FALSE(screen.responses[0]->bsucess);
    EXPECT_EQ(screen.responses[0]->error, std::string(ZELManager::kUnbuiltRequestText));
    EXPECT_TRUE(leaving.answered.empty());
    EXPECT_TRUE(manager.requestQueue().empty());
}

TEST_F(ManagerTest, ReplyWithoutRecordSetsLeavesTheRequestWaiting) {
    Screen screen;
    auto request = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    manager.SendRequest(request);
    // No list at all and an empty list are treated alike. Both are accepted with true, yet neither
    // counts as an answer, so the request keeps its place.
    EXPECT_TRUE(manager.respondWithRecordSetForIndentifierWithData(std::nullopt, request->idkey, {}));
    EXPECT_TRUE(manager.respondWithRecordSetForIndentifierWithData(ZELTCRS::List{}, request->idkey, {}));
    EXPECT_TRUE(screen.answered.empty());
    EXPECT_EQ(manager.requestQueue().size(), 1u);
}

// A request still queued after the answer wait (its reply lost, or a reply
// without record sets) used to stay queued for good, its screen waiting.
// It is given up, its screen told; a reply that comes later is dropped.
TEST_F(ManagerTest, ARequestStillQueuedAfterTheAnswerWaitIsGivenUpAndItsScreenTold) {
    auto& loop = foundation::RunLoop::main();
    Screen screen;
    auto silent = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    auto empty = ZELRequest_StockCurData::requestWithObserver(&screen, "600001", 1);
    manager.SendRequest(silent);
    // Sends the second request five seconds after the first, to show that each has its own wait
    // counted from its own send.
    loop.advance(5);
    manager.SendRequest(empty);
    manager.respondWithRecordSetForIndentifierWithData(ZELTCRS::List{}, empty->idkey, {});

    // The clock now stands 0.1 s short of the first request's limit. The next 0.2 s carry it 0.1 s
    // past that limit, while the second request still has 4.9 s to go.
    loop.advance(ZELManager::kGiveUpSeconds - 5 - 0.1);
    EXPECT_TRUE(screen.answered.empty());
    loop.advance(0.2);
    ASSERT_EQ(screen.answered.size(), 1u);
    EXPECT_EQ(screen.answered[0], silent.get());
    EXPECT_FALSE(screen.responses[0]->bsucess);
    EXPECT_EQ(screen.responses[0]->error, std::string(ZELManager::kGivenUpText));
    loop.advance(5);
    ASSERT_EQ(screen.answered.size(), 2u);
    EXPECT_EQ(screen.answered[1], empty.get());
    EXPECT_TRUE(manager.requestQueue().empty());

    // The late reply reaches nobody, and a new request does not take the
    // given-up one's key meanwhile.
    const std::string key = silent->idkey;
    // Drops the test's own reference. Since the key follows the object's address, it stays taken
    // only if the manager still holds the given-up request.
    silent.reset();
    auto next = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    EXPECT_NE(next->idkey, key);
    reply(key, {quoteRows()});
    EXPECT_EQ(screen.answered.size(), 2u);

    // An answered request is not given up.
    manager.SendRequest(next);
    reply(next->idkey, {quoteRows()});
    loop.advance(ZELManager::kGiveUpSeconds + 1);
    // Two give-ups and one real answer make three; a fourth entry would mean that the answered
    // request was given up as well.
    EXPECT_EQ(screen.answered.size(), 3u);
    EXPECT_TRUE(screen.responses[2]->bsucess);
}

// A request that changes something at the server may have been handled
// when no answer tells of it: its screen hears that the outcome is unknown
// (code 4), whether the network says so or the answer wait runs out; a
// read given up is a plain failure.
TEST_F(ManagerTest, AWriteWithoutAnAnswerReachesItsScreenAsAnUnknownOutcome) {
    auto& loop = foundation::RunLoop::main();
    Screen screen;
    auto rating = ZELRequest_News_Score::requestWithObserver(&screen, "3001", 1);
    auto favourite = ZELRequest_News_AddFavorited::requestWithObserver(&screen, "3001", "标题", "2026-12-12");
    auto quote = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    manager.SendRequest(rating);
    manager.SendRequest(favourite);
    manager.SendRequest(quote);
    // The network's report reaches this screen at once, so the favourite comes first in the list
    // although it was sent second.
    manager.respondWithError({ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}, favourite->idkey);
    // One advance runs out the wait of the two remaining requests, which are told in the order
    // they were sent.
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    ASSERT_EQ(screen.answered.size(), 3u);
    const auto& told = screen.responses;
    EXPECT_EQ(screen.answered[0], favourite.get());
    EXPECT_TRUE(told[0]->outcomeUnknown());
    EXPECT_EQ(told[0]->error, std::string(ZELErrorTextConnectionLost));
    EXPECT_EQ(screen.answered[1], rating.get());
    EXPECT_TRUE(told[1]->outcomeUnknown());
    // The give-up wording differs by kind: a write gets the no-reply text with the unknown
    // outcome, a read gets kGivenUpText.
    EXPECT_EQ(told[1]->error, std::string(ZELErrorTextNoReply));
    EXPECT_EQ(screen.answered[2], quote.get());
    EXPECT_FALSE(told[2]->bsucess);
    EXPECT_FALSE(told[2]->outcomeUnknown());
    EXPECT_EQ(told[2]->error, std::string(ZELManager::kGivenUpText));
}

// The answer wait runs out while the answer lies unread on the line: what
// the line holds is read first, and the screen gets the answer, not a
// failure. Control: with nothing on the line, the request is given up.
TEST_F(ManagerTest, TheAnswerWaitReadsTheLineBeforeItGivesUp) {
    auto& loop = foundation::RunLoop::main();
    Screen screen;
    auto held = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    bool onTheLine = true;
    // Stands for the unread line. Its reply goes back into the manager while the manager is
    // dealing with the expired wait, so the queue can lose the request in the middle of that step.
    manager.setReader([&] {
        if (onTheLine) reply(held->idkey, {quoteRows()});
    });
    manager.SendRequest(held);
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    ASSERT_EQ(screen.answered.size(), 1u);
    EXPECT_TRUE(screen.responses[0]->bsucess);

    // From here on the reader delivers nothing, so the second request runs into its limit and
    // fails.
    onTheLine = false;
    auto lost = ZELRequest_StockCurData::requestWithObserver(&screen, "600001", 1);
    manager.SendRequest(lost);
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    ASSERT_EQ(screen.answered.size(), 2u);
    EXPECT_FALSE(screen.responses[1]->bsucess);
    EXPECT_EQ(screen.responses[1]->error, std::string(ZELManager::kGivenUpText));
}

TEST_F(ManagerTest, RemovedObserverHearsNothingAndOthersStayQueued) {
    Screen leaving, staying;
    auto a = ZELRequest_StockCurData::requestWithObserver(&leaving, "600000", 1);
    auto b = ZELRequest_StockCurData::requestWithObserver(&staying, "600001", 1);
    auto c = ZELRequest_Search::requestWithObserver(&leaving, "6");
    // The leaving screen owns two requests of different classes, with the other screen's request
    // between them; removal has to go by observer and leave the middle one alone.
    for (auto r : std::vector<std::shared_ptr<ZELBaseRequest>>{a, b, c})
        manager.SendRequest(r);
    manager.removeObserver(&leaving);
    ASSERT_EQ(manager.requestQueue().size(), 1u);
    EXPECT_EQ(manager.requestQueue()[0], b);
    // Both ways back, a reply and an error, are tried on withdrawn keys, and neither may reach the
    // screen.
    reply(a->idkey, {quoteRows()});
    manager.respondWithError({"后台异常", 101}, c->idkey);
    EXPECT_TRUE(leaving.answered.empty());
    // A withdrawn request no longer yields a text, even though the object is still alive here.
    EXPECT_EQ(manager.requestStringForIndentifier(a->idkey), std::nullopt);
}

TEST_F(ManagerTest, WithdrawnRequestKeepsItsKeyUntilItsReplyOrItsTimeIsUp) {
    Screen leaving, next;
    auto old = ZELRequest_StockCurData::requestWithObserver(&leaving, "600000", 1);
    const std::string oldKey = old->idkey;
    manager.SendRequest(old);
    manager.removeObserver(&leaving);
    // Watches the request's lifetime without extending it; after the reset below, only a reference
    // held elsewhere can keep it alive.
    std::weak_ptr<ZELBaseRequest> held = old;
    old.reset();
    EXPECT_FALSE(held.expired()); // its address, and so its key, stays taken
    // The next screen's request may not take the withdrawn one's key: the
    // withdrawn stock's late reply would be read as its own.
    std::vector<std::shared_ptr<ZELBaseRequest>> fresh;
    // Many objects of the same class give the allocator ample chance to hand out the old address
    // again, which it could do if the withdrawn request had been freed.
    for (int i = 0; i < 50; ++i) {
        fresh.push_back(ZELRequest_StockCurData::requestWithObserver(&next, "600001", 1));
        manager.SendRequest(fresh.back());
        EXPECT_NE(fresh.back()->idkey, oldKey);
    }
    reply(oldKey, {quoteRows()});
    EXPECT_TRUE(next.answered.empty());
    // The late reply is swallowed, and with it the reason to hold the key ends, so the request is
    // released.
    EXPECT_TRUE(held.expired());

    // One that never hears back is let go after a while.
    auto silent = ZELRequest_StockCurData::requestWithObserver(&leaving, "600002", 1);
    manager.SendRequest(silent);
    manager.removeObserver(&leaving);
    // The first withdrawn request went with its reply, so this one is counted alone.
    EXPECT_EQ(manager.withdrawnCount(), 1u);
    foundation::RunLoop::main().advance(ZELManager::kWithdrawnLifetime + 1);
    manager.removeObserver(&next);
    // These are the fifty requests of the loop above. The silent one would make it fifty-one, so
    // its time ran out and it was let go.
    EXPECT_EQ(manager.withdrawnCount(), 50u);
}

TEST_F(ManagerTest, ScreenMaySendAndWithdrawFromItsCallback) {
    Screen screen;
    std::shared_ptr<ZELBaseRequest> next;
    screen.onRespond = [&](ZELBaseRequest&) {
        // The refresh that follows an answer, then a second screen's exit.
        next = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
        // Sends from inside the delivery of an answer. The sender does not reply by itself, so the
        // callback does not set off another one.
        manager.SendRequest(next);
    };
    auto first = ZELRequest_StockCurData::requestWithObserver(&screen, "600000", 1);
    manager.SendRequest(first);
    reply(first->idkey, {quoteRows()});
    // The answered request has left the queue and the one added during its callback has survived
    // that removal.
    ASSERT_EQ(manager.requestQueue().size(), 1u);
    EXPECT_EQ(manager.requestQueue()[0], next);

    // The screen withdraws itself while it is being called. Its other queued request has to go
    // with it, unanswered.
    screen.onRespond = [&](ZELBaseRequest&) { manager.removeObserver(&screen); };
    auto other = ZELRequest_StockCurData::requestWithObserver(&screen, "600001", 1);
    manager.SendRequest(other);
    reply(next->idkey, {quoteRows()});
    EXPECT_TRUE(manager.requestQueue().empty());
    // The two answers are those to the first request and to its follow-up; the withdrawn one adds
    // none.
    EXPECT_EQ(screen.answered.size(), 2u);
}

TEST_F(ManagerTest, ObserverlessRequestIsAnsweredWithoutCallback) {
    auto request = ZELRequest_StockCurData::requestWithObserver(nullptr, "600000", 1);
    manager.SendRequest(request);
    reply(request->idkey, {quoteRows()});
    // The response is still filled in without an observer, so whoever holds the request can read
    // the result from it.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZELResponse_StockCurData>(request->response));
    EXPECT_TRUE(manager.requestQueue().empty());
}

TEST_F(ManagerTest, LogonAnswerFillsTheStateAndHandsOnTheSession) {
    Screen screen;
    // The session token is read through a free function and not through the manager, so the test
    // clears it on entry and again at the end to keep it from other tests.
    ZELResetSessionForTesting();
    auto request = ZELRequest_LogonServer::requestWithObserver(&screen);
    manager.SendRequest(request);
    reply(request->idkey, {B().column("session", B::Text)
                               .column("cont_id", B::Text)
                               .column("locktime", B::Text)
                               .row({std::string("S-77"), std::string("1001"), std::string("30")})});
    ASSERT_EQ(screen.answered.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZELResponse_LogonServer>(request->response));
    // The session goes to two places, the manager's state here and the current session token
    // checked below; both must hold the same value.
    EXPECT_EQ(manager.session(), "S-77");
    EXPECT_EQ(manager.config_id(), "1001");
    EXPECT_EQ(manager.lockTime(), "30");
    EXPECT_EQ(manager.soft_version(), ""); // a missing column reads as empty
    EXPECT_EQ(ZELCurrentSessionToken(), "S-77");
    ZELResetSessionForTesting();
}

TEST_F(ManagerTest, TerminalIdentityComesFromTheStoreAtCreation) {
    foundation::UserDefaults::standard().setString("zel_utid", "T-9");
    // SetUp's reset ran before the store held this value, so a second reset is needed for the
    // manager to read it.
    manager.resetForTesting();
    EXPECT_EQ(manager.utid(), "T-9");
    // The same reset has taken back the connected flag that SetUp had set.
    EXPECT_FALSE(manager.bconnected());
    EXPECT_TRUE(manager.stockDataArray().empty());
}
