// The front's own rules, driven through its callbacks without a server:
// envelope building and package ids, reply and failure delivery, the push
// notification, the standing request list and the network's own requests.
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "foundation/NotificationCenter.h"
#include "kit/ZELNetworkTestObserver.h"
#include "kit/ZELSessionKey.h"
#include "kit/ZELWritePackage.h"
#include "quote/RecordSetBuilder.h"

#include <gtest/gtest.h>

namespace {

class ZELNetworkFront : public ::testing::Test {
protected:
    void SetUp() override {
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        ZELResetSessionForTesting();
        ZELNetwork::forgetSessionRequestForTesting();
        network = ZELNetwork::initWithAddress(""); // a connection object, no server
        ASSERT_NE(network->connection(), nullptr);
    }
    void TearDown() override {
        network.reset();
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        device::Reachability::clearOverride();
        ZELNetwork::hooks() = {};
        ZELResetSessionForTesting();
        ZELNetwork::forgetSessionRequestForTesting();
    }

    ZELConnectionContext& context() { return *network->connection()->context(); }
    std::string envelopeText(ZELRequestObserver* builder, const std::string& key) {
        auto message = network->context(context(), builder, key);
        return message ? std::string(message->data.begin(), message->data.end()) : std::string("<none>");
    }
    std::shared_ptr<ZELWritePackage> package(ZELRequestObserver* observer, const std::string& key) {
        return ZELWritePackage::make({1}, 1, observer, observer, key);
    }

    std::unique_ptr<ZELNetwork> network;
};

RecordSetBuilder::Bytes oneRow(const std::string& name, const std::string& value,
                               const std::string& info = "") {
    return RecordSetBuilder(info).column(name, RecordSetBuilder::Text).row({value}).bytes();
}

} // namespace

TEST_F(ZELNetworkFront, EnvelopeAsksTheObserverAndNumbersPackagesFromOne) {
    RecordingObserver observer;
    observer.texts = {{"q", "tc_mfuncno=31000&tc_sfuncno=40&code=600000.2"}, {"empty", ""}};
    EXPECT_EQ(envelopeText(&observer, "missing"), "<none>");
    EXPECT_EQ(envelopeText(&observer, "empty"), "<none>");
    EXPECT_EQ(envelopeText(nullptr, "q"), "<none>");
    EXPECT_TRUE(observer.events.empty()) << "no text: no start of the indicator";
    EXPECT_EQ(network->packageIdMask(), 0u) << "no text: no package id";

    EXPECT_EQ(envelopeText(&observer, "q"),
              "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&tc_mfuncno=31000&tc_sfuncno=40&"
              "code=600000.2&tc_packageid=1&supportCompress=18");
    ZELSetSessionToken("tok");
    observer.encrypt = true;
    const std::string sealed = envelopeText(&observer, "q");
    EXPECT_TRUE(
        sealed.starts_with("tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&TC_SESSION={tok}&tc_mfuncno=31000&"
                           "tc_sfuncno=40&tc_packageid=2&TC_REQLENGTH="))
        << sealed;
    EXPECT_EQ(sealed.find("600000"), std::string::npos);
    observer.implementsEncrypt = false;
    EXPECT_NE(envelopeText(&observer, "q").find("TC_ENCRYPT=0&"), std::string::npos) << "no answer: clear";
    EXPECT_EQ(observer.events, (std::vector<std::string>{"start q", "start q", "start q"}));

    // A sealed part that cannot be made (no usable session key): nothing is
    // sent, and the indicator is stopped again.
    observer.events.clear();
    observer.implementsEncrypt = true;
    ZELSetSessionKeyForTesting(_zel_key_{});
    EXPECT_EQ(envelopeText(&observer, "q"), "<none>");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"start q", "stop q"}));
}

TEST_F(ZELNetworkFront, ReplyGoesToTheFirstImplementedCallbackAfterTheStop) {
    const auto body = oneRow("a", "1");
    struct Case {
        bool sets, data;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{true, true, {"stop k", "sets k 1"}},
                          Case{false, true, {"stop k", "data k " + std::to_string(body.size())}},
                          Case{false, false, {"stop k"}}}) {
        RecordingObserver observer;
        observer.implementsSets = c.sets;
        observer.implementsData = c.data;
        network->contextResponseDataToParserForIdentifier(context(), body, &observer, std::string("k"));
        EXPECT_EQ(observer.events, c.events);
    }
    RecordingObserver observer;
    network->contextResponseDataToParserForIdentifier(context(), {}, &observer, std::string("k"));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"stop k", "none k"}))
        << "an empty body gives no sets";
}

TEST_F(ZELNetworkFront, ReplyWithoutRequestIsPostedAsPush) {
    std::vector<std::size_t> pushes;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, ZELNetworkDidGotPushNotification, nullptr, [&](const foundation::Notification& n) {
            auto* sets = static_cast<const ZELTCRS::List*>(n.object);
            pushes.push_back(sets ? sets->size() : 0);
        });
    auto body = oneRow("a", "1");
    const auto second = oneRow("b", "2");
    body.insert(body.end(), second.begin(), second.end());
    network->contextResponseDataToParserForIdentifier(context(), body, nullptr, std::nullopt);
    network->contextResponseDataToParserForIdentifier(context(), {}, nullptr, std::nullopt);
    EXPECT_EQ(pushes, (std::vector<std::size_t>{2, 0}));
}

TEST_F(ZELNetworkFront, FailureReachesOneRequestOnlyAndNeverForTimeOut) {
    RecordingObserver a, b;
    const ZELError server{"后台异常(7)", ZELErrorCodeServer};
    const ZELError timeout{ZELErrorTextTimeout, ZELErrorCodeTimeout};

    std::vector<std::shared_ptr<ZELWritePackage>> one = {package(&a, "x")};
    network->contextResponseErrorWithPackages(context(), server, &one);
    EXPECT_EQ(a.events, (std::vector<std::string>{"stop x", "error x 101 后台异常(7)"}));

    a.events.clear();
    network->contextResponseErrorWithPackages(context(), timeout, &one);
    EXPECT_EQ(a.events, std::vector<std::string>{"stop x"});

    a.events.clear();
    std::vector<std::shared_ptr<ZELWritePackage>> two = {package(&a, "x"), package(&b, "y"),
                                                         ZELWritePackage::make({1}, 3, &a, nullptr, "z")};
    network->contextResponseErrorWithPackages(context(), server, &two);
    EXPECT_EQ(a.events, std::vector<std::string>{"stop x"});
    EXPECT_EQ(b.events, std::vector<std::string>{"stop y"});

    network->contextResponseErrorWithPackages(context(), server, nullptr);
    std::vector<std::shared_ptr<ZELWritePackage>> none;
    network->contextResponseErrorWithPackages(context(), server, &none);
    EXPECT_EQ(a.events.size(), 1u);
}

TEST_F(ZELNetworkFront, StandingListReplacesByObserverAndKeyAndSendsLastFirst) {
    RecordingObserver a, b;
    a.texts = {{"1", "tc_mfuncno=1"}, {"2", "tc_mfuncno=2"}};
    b.texts = {{"1", "tc_mfuncno=3"}};
    network->addObserver(&a, "1", 3);
    network->addObserver(&b, "1", 0);
    network->addObserver(&a, "2", 1);
    network->addObserver(&a, "1", 2); // replaces the first entry, now last
    ASSERT_EQ(network->requestList().size(), 3u);
    EXPECT_EQ(network->requestList().back().times, 2u);

    network->sendRequestList();
    // Last entry first: a/1, then a/2, then b/1.
    EXPECT_EQ(a.events, (std::vector<std::string>{"start 1", "start 2"}));
    EXPECT_EQ(b.events, std::vector<std::string>{"start 1"});
    const auto& outbox = network->connection()->context()->roughDraftBox();
    ASSERT_EQ(outbox.size(), 3u);
    EXPECT_EQ(outbox.back()->identifier, "1"); // the oldest waiting, a/1
    EXPECT_EQ(outbox.back()->tryTimes, 2u);
    EXPECT_EQ(outbox.front()->builder, &b);

    network->removeObserver(&a, "2");
    EXPECT_EQ(network->requestList().size(), 2u);
    network->removeObserver(&a);
    ASSERT_EQ(network->requestList().size(), 1u);
    EXPECT_EQ(network->requestList()[0].observer, &b);
}

TEST_F(ZELNetworkFront, SendingAgainUnderTheSameKeyDropsTheFirstWithoutCallback) {
    RecordingObserver a;
    a.texts = {{"k", "tc_mfuncno=1"}, {"j", "tc_mfuncno=2"}};
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "k", 3)) << "queued";
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "j", 3));
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "k", 3));
    EXPECT_FALSE(network->sendRequestWithObserver(&a, "x", 3)) << "no text";
    const auto& outbox = network->connection()->context()->roughDraftBox();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox.front()->packageID, 3);
    network->sendRequestWithObserver(&a, "", 0); // an empty key drops all of them
    EXPECT_TRUE(network->connection()->context()->isIdle());
    network->sendRequestWithObserver(&a, "j", 0);
    network->cancelRequestWithObserver(&a);
    EXPECT_TRUE(network->connection()->context()->isIdle());
    EXPECT_EQ(a.count("stop"), 0u);

    network->enterToBackground();
    EXPECT_EQ(network->connection(), nullptr);
    EXPECT_FALSE(network->sendRequestWithObserver(&a, "k", 0)) << "not taken";
    EXPECT_EQ(a.count("start"), 4u) << "no connection: the call does nothing";
}

TEST_F(ZELNetworkFront, OwnRequestsCarryTheSameUserKeyAndStoreTheirAnswers) {
    ZELNetwork::hooks().terminalId = [] { return std::string("UT123"); };
    const std::string session = ZELNetwork::sessionRequest();
    const std::string tag = ZELNetwork::refreshTagRequest();
    auto userKey = ZELUserKey();
    ASSERT_TRUE(userKey);
    EXPECT_TRUE(session.starts_with("TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + *userKey + "&DIRECTENC="))
        << session;
    EXPECT_EQ(tag, "TC_MFUNCNO=100&TC_SFUNCNO=4&userKey=" + *userKey);
    EXPECT_EQ(&ZELNetwork::sessionRequest(), &ZELNetwork::sessionRequest());
    EXPECT_EQ(network->requestStringForIndentifier(ZELNetworkRefreshSession), session);
    EXPECT_EQ(network->requestStringForIndentifier(ZELNetworkRefreshTag), tag);
    EXPECT_FALSE(network->requestStringForIndentifier("other"));
    EXPECT_EQ(network->requestEcryptForIndentifier(ZELNetworkRefreshSession), false);

    std::vector<std::string> stored;
    ZELNetwork::hooks().storeSession = [&](const std::string& s) { stored.push_back("session " + s); };
    ZELNetwork::hooks().storeRefreshSwitch = [&](const std::string& s) { stored.push_back("refresh " + s); };
    ZELSetSessionToken("old");
    auto deliver = [&](const RecordSetBuilder::Bytes& body, const char* key) {
        network->contextResponseDataToParserForIdentifier(context(), body, network.get(), std::string(key));
    };
    deliver(oneRow("session", "S1"), ZELNetworkRefreshSession);
    EXPECT_EQ(ZELCurrentSessionToken(), "S1");
    deliver(oneRow("session", ""), ZELNetworkRefreshSession);
    EXPECT_EQ(ZELCurrentSessionToken(), "S1") << "an empty session keeps the token";
    deliver(oneRow("message", "no", "error"), ZELNetworkRefreshSession);
    deliver({}, ZELNetworkRefreshSession);
    deliver(oneRow("refresh", "1"), ZELNetworkRefreshTag);
    EXPECT_EQ(stored, (std::vector<std::string>{"session S1", "session ", "refresh 1"}));
}
