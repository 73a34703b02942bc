/*
 * Runs a real server and talks to it over raw sockets, checking the bytes and ETag of what comes
 * back. The fixture gives each of its tests a started server with one reply worth compressing and
 * one tiny reply. A log-on hands the server a session key and gets a token; later requests sealed
 * with that key carry the token so that the server can find the key again. The fault tests put
 * faults into the server's plan before sending the requests that are to meet them. Replies are
 * matched to requests by the package id echoed in the ETag, since a fault can change their order.
 */
#include "firmsim/Server.h"
#include "firmsim/Http.h"

#include "firmsim/RawClient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include "support/TestHome.h"

using namespace firmsim;
using namespace firmsim::test;

namespace {

// The session key that the client offers at log-on. Tests seal their requests and open replies
// with it, and the log test searches the log file for this same text.
const std::string kKey = "Kx9+a/Zq8WmT3bYc";

// The four comma-separated fields of the ETag header, kept as text so that a missing field is
// empty and cannot be taken for "0".
struct Etag {
    std::string status, packageId, compressed, encrypted;
};

// Splits the header at its commas: "0,7,18,36" becomes status 0, package 7, compressed 18,
// encrypted 36. A reply without the header gives four empty strings, so a comparison with an
// expected status fails without a crash.
Etag parseEtag(const RawReply& r) {
    Etag e;
    auto text = r.etag().value_or("");
    std::vector<std::string> items;
    std::size_t pos = 0;
    // The bound includes the end of the text, so an empty field after a last comma is still
    // collected. After the final field pos is one past the size, which ends the loop.
    while (pos <= text.size()) {
        auto comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        items.push_back(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
    // Pads a short header with empty fields, which keeps the four indexes below in range.
    items.resize(4);
    return {items[0], items[1], items[2], items[3]};
}

// A set big enough to be worth compressing.
RecordSet bigSet() {
    // The rows repeat one code and differ in a price that runs from 10.00 to 10.59. The content is
    // the same on each call, so tests can compare a reply with the bytes of a freshly built set.
    RecordSet set("hq.zx");
    set.column("code", FieldType::Text).column("zjcj", FieldType::Packed);
    for (int i = 0; i < 60; ++i)
        set.row({std::string("600000"), packDecimal(10 + i / 100.0, 2)});
    return set;
}

// The server is a member, so each test begins with an empty log, no sessions and no planned
// faults. Clients are locals of the test body and are gone before the server is destroyed.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.handlers().setReply("31000", "40", Reply::ok({bigSet()}));
        server.handlers().setReply("9", "1", Reply::ok({RecordSet("small")}));
    }

    // Logs on and answers the session token.
    std::string logOn(RawClient& client, int packageId = 1) {
        // The device text is sealed with the very key that travels in userKey, so the server has
        // to recover the key first and can open this field only afterwards.
        const std::string direct = codec::base64(
            codec::seal(codec::bytesOf("utid=U7&imei=&imsi=&soft_name=400&soft_version=1.3.9"), kKey));
        // The last argument turns compression off, because firstUnicodeCell below reads the token
        // straight from the body.
        client.send(httpPost(envelope("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + server.key().userKeyFor(kKey) +
                                          "&DIRECTENC=" + direct,
                                      packageId, {}, {}, false)));
        auto reply = client.read();
        // ASSERT cannot be used in a function that returns a string, so a missing reply is
        // recorded here and an empty token is returned.
        EXPECT_TRUE(reply);
        if (!reply) return {};
        EXPECT_EQ(reply->etag(), "0," + std::to_string(packageId) + ",0,0");
        return firstUnicodeCell(reply->body);
    }

    Server server;
};

} // namespace

TEST_F(ServerTest, ReachabilityProbeAnswersTwoBytes) {
    RawClient client(server.port());
    // The header lines have no space after the colon, a form the server's parser has to accept.
    client.send("GET / HTTP/1.1\r\nUser-Agent:ZEL IOS Client\r\nAccept:image/png\r\n\r\n");
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body.size(), 2u);
}

TEST_F(ServerTest, WebRoutesAnswerByLongestPrefixAndLeaveTheProbeAlone) {
    // The shorter prefix is registered first, so a server that took the first match would answer
    // "docs" to the first request below and fail the test.
    server.web().set("/docs", [](const WebRequest&) { return WebReply::text("docs"); });
    server.web().set("/docs/agree", [](const WebRequest& r) -> std::optional<WebReply> {
        if (r.params.count("skip")) return std::nullopt; // falls through to "/docs"
        return WebReply::text("agree " + r.params.at("q"));
    });
    RawClient client(server.port());
    // All the GETs share one connection, so each route also has to leave the stream ready for the
    // next request.
    auto get = [&](const std::string& target) {
        client.send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        auto reply = client.read();
        return reply ? std::string(reply->body.begin(), reply->body.end()) : std::string("(none)");
    };
    // The prefix is compared as plain text and not by path segment, so "/docs/agree" also takes
    // "/docs/agree.html". In the query both %20 and + become a space.
    EXPECT_EQ(get("/docs/agree.html?q=a%20b+c"), "agree a b c");
    EXPECT_EQ(get("/docs/agree?skip=1"), "docs");
    EXPECT_EQ(get("/docs/other"), "docs");
    // No route covers "/", so the built-in two-byte probe answer still applies.
    EXPECT_EQ(get("/"), "OK");
}

TEST_F(ServerTest, KeyExchangeAtLogOnThenSealedCompressedReplies) {
    RawClient client(server.port());
    const std::string token = logOn(client);
    ASSERT_EQ(token.size(), 16u);
    EXPECT_EQ(server.sessionKeyFor(token), kKey);
    // The log-on's sealed device text was opened with the key it carried.
    auto logged = server.log().entriesFor("100", "1");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(findPair(logged[0].envelope.direct, "utid"), "U7");

    // An encrypted request on a new connection: the session token finds the key.
    RawClient other(server.port());
    // The connection is new, so nothing remembered from the log-on socket can help: the token in
    // the envelope has to lead to the key.
    other.send(httpPost(envelope("tc_mfuncno=31000&tc_sfuncno=40&code=600000.2&date=0", 7, kKey, token)));
    auto reply = other.read();
    ASSERT_TRUE(reply);
    const Etag e = parseEtag(*reply);
    EXPECT_EQ(e.status, "0");
    EXPECT_EQ(e.packageId, "7");
    // 18 marks a compressed body and 36 a sealed one; "0" in either place means that step was not
    // applied.
    EXPECT_EQ(e.compressed, "18");
    EXPECT_EQ(e.encrypted, "36");
    // Opened first, then inflated.
    auto opened = codec::open(reply->body, kKey);
    ASSERT_TRUE(opened);
    // The server compresses before it seals, so a client has to undo the two in reverse. Inflating
    // the sealed bytes directly would not work.
    EXPECT_EQ(codec::inflate(*opened), bigSet().bytes());
    EXPECT_EQ(server.log().entriesFor("31000", "40").back().envelope.value("code"), "600000.2");
}

// Covers the ways the two conditions can meet: a big set with compression not allowed, a small set
// with it allowed, and at the end a big set with it allowed, the one that comes back marked 18.
TEST_F(ServerTest, ClearRepliesAreCompressedOnlyWhenAllowedAndWorthIt) {
    RawClient client(server.port());
    struct Case {
        std::string text;
        bool allow;
        std::string etag;
        Bytes body;
    };
    const Case cases[] = {
        {"tc_mfuncno=31000&tc_sfuncno=40", false, "0,1,0,0", bigSet().bytes()},
        {"tc_mfuncno=9&tc_sfuncno=1", true, "0,2,0,0", RecordSet("small").bytes()},
    };
    int id = 0;
    // The ids count up from 1 across the cases, which is why the expected ETags hold 1 and 2 and
    // the request after the loop uses 3.
    for (const auto& c : cases) {
        client.send(httpPost(envelope(c.text, ++id, {}, {}, c.allow)));
        auto reply = client.read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->etag(), c.etag);
        EXPECT_EQ(reply->body, c.body);
    }
    // No last argument is given, and the 18 in the reply shows that envelope allows compression by
    // default.
    client.send(httpPost(envelope("tc_mfuncno=31000&tc_sfuncno=40", 3)));
    auto packed = client.read();
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->etag(), "0,3,18,0");
    EXPECT_EQ(codec::inflate(packed->body), bigSet().bytes());
}

TEST_F(ServerTest, PipelinedRequestsWithHeartbeatsAreAnsweredInOrder) {
    RawClient client(server.port());
    // A lone zero byte is a heartbeat. One stands before the first request and one after each, so
    // the server has to skip them at the start, between requests and at the end without losing its
    // place.
    std::string stream = std::string(1, '\0');
    for (int i = 1; i <= 5; ++i)
        stream += httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", i)) + std::string(1, '\0');
    client.send(stream);
    for (int i = 1; i <= 5; ++i) {
        auto reply = client.read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(parseEtag(*reply).packageId, std::to_string(i));
    }
}

// The three failures share one connection: a failed call is an ordinary reply and does not end the
// stream.
TEST_F(ServerTest, FailuresCarryTheirStatusAndText) {
    RawClient client(server.port());
    server.handlers().setReply("9", "2", Reply::failure(7, "ignored below 100"));
    server.handlers().setReply("9", "3", Reply::failure(120, "余额不足"));
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=2", 1)));
    auto low = client.read();
    ASSERT_TRUE(low);
    EXPECT_EQ(low->etag(), "7,1,0,0");
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=3", 2)));
    auto high = client.read();
    // The message travels as the body in UTF-16LE, and the two last ETag fields stay 0 because it
    // is neither compressed nor sealed.
    ASSERT_TRUE(high);
    EXPECT_EQ(high->etag(), "120,2,0,0");
    EXPECT_EQ(high->body, utf16le("余额不足"));
    // No handler: a failure that names the function.
    client.send(httpPost(envelope("tc_mfuncno=77&tc_sfuncno=5", 3)));
    auto unknown = client.read();
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->etag(), "120,3,0,0");
    EXPECT_EQ(unknown->body, utf16le("不支持的功能号 77/5"));
}

TEST_F(ServerTest, EncryptedRequestOfAnUnknownSessionIsToldItExpired) {
    RawClient client(server.port());
    // The id 4 is echoed although the pairs cannot be opened, so the package id has to be readable
    // without the session key.
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1&a=1", 4, kKey, "NOSUCHSESSION")));
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->etag(), "100,4,0,0");
    EXPECT_EQ(server.log().entries().back().error, "encrypted envelope but no session key is known");
}

TEST_F(ServerTest, ExpiredSessionsAreToldSoUntilRenewed) {
    RawClient client(server.port());
    const std::string old = logOn(client);
    server.expireSessions();
    // This request is not sealed and could be read without a key, yet the stale token alone is
    // enough to get status 100. The same function called without a token is answered normally in
    // other tests.
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", 2, {}, old)));
    EXPECT_EQ(client.read()->etag(), "100,2,0,0");
    // Renewal carries the user key (and the stale token): it is answered.
    client.send(httpPost(envelope("TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + server.key().userKeyFor(kKey), 3,
                                  {}, old, false)));
    auto renewed = client.read();
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->etag(), "0,3,0,0");
    // The renewal returns a new token in the first cell, just as a log-on does, and the same key
    // is now found under it.
    const std::string fresh = firstUnicodeCell(renewed->body);
    EXPECT_EQ(server.sessionKeyFor(fresh), kKey);
    client.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1&a=1", 4, kKey, fresh)));
    EXPECT_EQ(parseEtag(*client.read()).status, "0");
}

TEST_F(ServerTest, MalformedStreamClosesTheConnection) {
    RawClient client(server.port());
    // With no usable length the server cannot tell where the next request would begin, so closing
    // the connection is the one way out.
    client.send("POST / HTTP/1.1\r\nContent-Length: nonsense\r\n\r\n");
    EXPECT_TRUE(client.closed());
    // The server goes on serving others.
    RawClient next(server.port());
    next.send(httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", 1)));
    EXPECT_TRUE(next.read());
}

TEST_F(ServerTest, PasswordFieldsAreMaskedInTheLog) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder.path() / "firmsim-log.jsonl").string();
    // The file is opened before the log-on so that the log-on's own entry is in it. Otherwise the
    // search for the key below would prove little.
    ASSERT_TRUE(server.log().openFile(path));
    RawClient client(server.port());
    const std::string token = logOn(client);
    client.send(httpPost(
        envelope("TC_MFUNCNO=500&TC_SFUNCNO=1&trdpwd=135246&NewPassword=97531&account=88", 2, kKey, token)));
    // The fixture has no handler for 500/1, so the content of the reply does not matter. Waiting
    // for it makes sure that the request has been logged.
    ASSERT_TRUE(client.read());
    auto entry = server.log().entriesFor("500", "1").at(0);
    EXPECT_EQ(findPair(entry.envelope.opened, "trdpwd"), RequestLog::kMask);
    EXPECT_EQ(findPair(entry.envelope.opened, "NewPassword"), RequestLog::kMask);
    EXPECT_EQ(findPair(entry.envelope.opened, "account"), "88");
    // The file is read while the server is still running, so the entry must have reached the disk
    // file by the time the reply is seen, and not at shutdown.
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("135246"), std::string::npos);
    EXPECT_EQ(all.find("97531"), std::string::npos);
    EXPECT_EQ(all.find(kKey), std::string::npos);
    // Finding the unmasked account shows that the entry really was written, so the three searches
    // above did not pass on an empty file.
    EXPECT_NE(all.find("\"account\":\"88\""), std::string::npos);
}

// ---- Fault modes -------------------------------------------------------

namespace {

std::string ask(int id) {
    return httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", id));
}

// The bytes of the answer to ask(n) for a one-digit n.
std::size_t smallReplySize() {
    HttpReply reply;
    // These headers have to match what the server sends, since the fault tests count bytes with
    // the result. The id 1 stands for any single digit, as only the length matters.
    reply.headers = {{"ETag", "0,1,0,0"}, {"Connection", "Keep-Alive"}};
    reply.body = RecordSet("small").bytes();
    return formatReply(reply).size();
}

} // namespace

TEST_F(ServerTest, FaultNoReplySwallowsOnlyThatRequest) {
    server.faults().add(Fault{FaultMode::NoReply});
    RawClient client(server.port());
    // The fault is used up by the first request, so the second is answered. Its reply being the
    // first to arrive shows that nothing at all was written for request 1.
    client.send(ask(1) + ask(2));
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(parseEtag(*reply).packageId, "2");
}

TEST_F(ServerTest, FaultDelayUntilReleasedLetsLaterRepliesPass) {
    auto gate = std::make_shared<Gate>();
    Fault held{FaultMode::Delay};
    held.gate = gate;
    server.faults().add(held);
    RawClient client(server.port());
    // Both requests are on one connection, yet reply 2 overtakes the held reply 1. The package id
    // is what tells a client which request was answered.
    client.send(ask(1) + ask(2));
    auto first = client.read();
    ASSERT_TRUE(first);
    EXPECT_EQ(parseEtag(*first).packageId, "2");
    gate->open();
    auto second = client.read();
    ASSERT_TRUE(second);
    EXPECT_EQ(parseEtag(*second).packageId, "1");
}

TEST_F(ServerTest, FaultStatusesAndBodies) {
    struct Case {
        Fault fault;
        std::string etag; // "" for no header
        std::function<void(const RawReply&)> check;
    };
    Fault failure{FaultMode::Failure};
    failure.status = 130;
    failure.message = "系统维护";
    const Bytes plain = RecordSet("small").bytes();
    const Case cases[] = {
        {Fault{FaultMode::SessionExpired}, "100,1,0,0",
         [](const RawReply& r) { EXPECT_TRUE(r.body.empty()); }},
        {failure, "130,1,0,0", [](const RawReply& r) { EXPECT_EQ(r.body, utf16le("系统维护")); }},
        {Fault{FaultMode::NoETag}, "", [&](const RawReply& r) { EXPECT_EQ(r.body, plain); }},
        {Fault{FaultMode::Garbled}, "0,1,0,0",
         [&](const RawReply& r) {
             // The length is unchanged and just the content differs, so a client can notice this
             // damage by parsing the body but not by counting bytes.
             EXPECT_EQ(r.body.size(), plain.size());
             EXPECT_NE(r.body, plain);
         }},
        {Fault{FaultMode::Truncated}, "0,1,0,0",
         [&](const RawReply& r) {
             // The body is cut to half its size, rounded down, while the ETag still reports
             // success.
             EXPECT_EQ(r.body, Bytes(plain.begin(), plain.begin() + plain.size() / 2));
         }},
        {Fault{FaultMode::SplitWrites}, "0,1,0,0", [&](const RawReply& r) { EXPECT_EQ(r.body, plain); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(faultModeName(c.fault.mode));
        server.faults().add(c.fault);
        // Each case connects anew, so its request can use id 1, and whatever a fault did to the
        // previous connection cannot carry over.
        RawClient client(server.port());
        client.send(ask(1));
        auto reply = client.read();
        ASSERT_TRUE(reply);
        if (c.etag.empty())
            EXPECT_FALSE(reply->etag());
        else
            EXPECT_EQ(reply->etag(), c.etag);
        c.check(*reply);
    }
}

TEST_F(ServerTest, FaultTwoRepliesInOneWrite) {
    server.faults().add(Fault{FaultMode::TwoInOneWrite});
    RawClient client(server.port());
    client.send(ask(1));
    // The first reply waits for the second; both then come in one write.
    client.send(ask(2));
    const std::size_t one = smallReplySize();
    ASSERT_TRUE(client.fillTo(1));
    // Asking for a single byte returned with both replies already buffered, which shows that they
    // were written together. Ids 1 and 2 have one digit each, so the replies are equally long.
    EXPECT_EQ(client.buffered(), 2 * one);
    EXPECT_EQ(parseEtag(*client.read()).packageId, "1");
    EXPECT_EQ(parseEtag(*client.read()).packageId, "2");
}

TEST_F(ServerTest, FaultCloseAndPerConnectionFaults) {
    server.faults().add(Fault{FaultMode::Close});
    RawClient closing(server.port());
    closing.send(ask(1));
    EXPECT_TRUE(closing.closed());

    // A per-connection fault sticks to the connection that meets it first.
    Fault busy{FaultMode::Failure};
    busy.status = 9;
    // The two empty names match any function, the 1 is how many times the entry applies, and true
    // makes it count connections instead of requests. So all three requests of the first
    // connection get status 9 and the next connection gets 0.
    server.faults().add(FaultPlan::Entry{busy, {}, {}, 1, true});
    RawClient sick(server.port());
    for (int i = 1; i <= 3; ++i) {
        sick.send(ask(i));
        auto r = sick.read();
        ASSERT_TRUE(r);
        EXPECT_EQ(parseEtag(*r).status, "9");
    }
    RawClient healthy(server.port());
    healthy.send(ask(1));
    EXPECT_EQ(parseEtag(*healthy.read()).status, "0");
}

TEST_F(ServerTest, FaultSilentQuietsOneConnectionForGood) {
    auto gate = std::make_shared<Gate>();
    Fault held{FaultMode::Delay};
    held.gate = gate;
    server.faults().add(held);                     // ask 1: its reply waits for the gate
    server.faults().add(Fault{FaultMode::Silent}); // ask 2: its connection goes quiet
    Fault busy{FaultMode::Failure};
    busy.status = 9;
    server.faults().add(busy); // left for the next connection: a quiet one meets no fault
    RawClient quiet(server.port());
    quiet.send(ask(1) + ask(2) + ask(3));
    // Everything is read and handled, the held reply too once released, and
    // nothing of it is written.
    ASSERT_TRUE(eventually([&] { return server.log().size() == 3; }));
    gate->open();
    // The count reaches 3 although the client receives nothing, so it includes replies that a
    // quiet connection swallows. Waiting for it ensures that the released reply has been dealt
    // with before the stream is checked.
    ASSERT_TRUE(eventually([&] { return server.replyCount() == 3; }));
    // Ending the sending side lets the server finish the connection. The client then sees the end
    // of the stream and can tell that no bytes came before it.
    quiet.shutdownSend();
    EXPECT_TRUE(quiet.closed());
    EXPECT_EQ(quiet.buffered(), 0u);

    RawClient next(server.port());
    next.send(ask(1) + ask(2));
    // Request 3 of the quiet connection did not use up the busy fault, so the first request here
    // meets it and the second is answered normally.
    EXPECT_EQ(parseEtag(*next.read()).status, "9");
    EXPECT_EQ(parseEtag(*next.read()).status, "0");
}

TEST_F(ServerTest, FaultPartialCloseAndHugeLength) {
    const std::size_t whole = smallReplySize();
    server.faults().add(Fault{FaultMode::PartialClose});
    RawClient partial(server.port());
    partial.send(ask(1) + ask(2));
    // Half of the first reply, nothing of the second, then the end.
    ASSERT_TRUE(partial.fillTo(whole / 2));
    EXPECT_FALSE(partial.fillTo(whole / 2 + 1)); // the stream ended
    EXPECT_EQ(partial.buffered(), whole / 2);

    server.faults().add(Fault{FaultMode::HugeLength});
    RawClient huge(server.port());
    huge.send(ask(1) + ask(2));
    // The header promises far more than the body that follows; the next
    // reply comes behind it on the same stream.
    ASSERT_TRUE(huge.fillTo(2 * whole + 6)) << huge.bufferedText();
    const std::string& bytes = huge.bufferedText();
    // Both searches return the first match, so equal positions mean that the first length header
    // in the stream is the huge one.
    EXPECT_EQ(bytes.find("Content-Length: 2000000000\r\n"), bytes.find("Content-Length: "));
    EXPECT_NE(bytes.find("ETag: 0,2,0,0"), std::string::npos);
}

TEST_F(ServerTest, FaultsCanTargetOneFunction) {
    // This entry counts requests, not connections, and names 31000/40. The 9/1 call passes
    // untouched, requests 2 and 3 use up the count of 2, and request 4 gets status 0.
    server.faults().add(FaultPlan::Entry{Fault{FaultMode::SessionExpired}, "31000", "40", 2, false});
    RawClient client(server.port());
    client.send(ask(1));
    EXPECT_EQ(parseEtag(*client.read()).status, "0");
    for (int i = 2; i <= 4; ++i) {
        client.send(httpPost(envelope("tc_mfuncno=31000&tc_sfuncno=40", i)));
        EXPECT_EQ(parseEtag(*client.read()).status, i < 4 ? "100" : "0");
    }
}

TEST(ServerLifecycle, StopsWithOpenConnectionsAndHeldReplies) {
    // The gate is declared outside the block so that it outlives the server and can be opened when
    // the server no longer exists.
    auto gate = std::make_shared<Gate>();
    {
        Server server;
        ASSERT_TRUE(server.start());
        Fault held{FaultMode::Delay};
        held.gate = gate;
        server.faults().add(held);
        RawClient client(server.port());
        client.send(ask(1));
        RawClient idle(server.port());
        // One connection has a request whose reply is held and the other has sent nothing. stop()
        // has to return without waiting for the gate.
        server.stop();
        EXPECT_TRUE(client.closed());
    }
    gate->open(); // after the server is gone: nothing happens
}

TEST(ServerLifecycle, RefusesABusyPort) {
    Server first;
    ASSERT_TRUE(first.start());
    Options options;
    // Taking the port from a running server guarantees that it is busy, with no fixed number to
    // clash with other programs.
    options.port = first.port();
    Server second(options);
    std::string error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos);
}
