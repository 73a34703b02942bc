/*
 * Drives WebFetcher from start to its callback, first with a stubbed HTTP client and a table of
 * replies, then against a live local server. The fetcher follows redirects itself, one request per
 * hop, and answers come only while the main run loop is being run. The stub, the host source and
 * the settings are reached through static calls and outlast a test, so they are put back at the
 * end.
 */
#include "html/WebFetcher.h"

#include "foundation/RunLoop.h"
#include "html/WebPolicy.h"
#include "foundation/UserDefaults.h"
#include "support/HostileHttpServer.h"

#include <gtest/gtest.h>

namespace {

using html::WebFetcher;
using html::WebFetchResult;

// Any status made here, even 404, counts as a response that arrived. A transport failure is
// instead a result with an errorCode and no response.
net::HttpResult reply(long status, std::string body, net::HttpHeaders headers = {}) {
    net::HttpResult result;
    result.response = net::HttpResponse{status, std::move(headers), net::Bytes(body.begin(), body.end())};
    return result;
}

// Answers from a table of addresses, half a second later on the loop's clock;
// remembers what was asked.
class WebFetcherTest : public ::testing::Test {
protected:
    std::map<std::string, net::HttpResult> answers;
    std::vector<std::string> asked;

    void SetUp() override {
        html::WebPolicy::setHostSource([] { return std::vector<std::string>{"docs.example", "127.0.0.1"}; });
        // The stub holds this fixture's address, so TearDown has to remove it before the fixture
        // is destroyed.
        net::HttpClient::setStub([this](const net::HttpRequest& request) {
            asked.push_back(request.url);
            // The client must hand redirects back unfollowed; otherwise it would go to the new
            // address before the fetcher could check it.
            EXPECT_FALSE(request.followRedirects);
            auto it = answers.find(request.url);
            // An address not in the table gets a 404 and not a failure, so a wrongly formed
            // request shows up as a wrong status or body.
            net::HttpResult result = it != answers.end() ? it->second : reply(404, "missing");
            return net::HttpStubReply{result, 0.5};
        });
    }
    void TearDown() override {
        net::HttpClient::setStub(nullptr);
        html::WebPolicy::setHostSource(nullptr);
    }

    // Empty when the callback has not run within five seconds of loop time. At half a second a
    // reply that leaves room for about ten hops, and a redirect loop must be given up by then. The
    // callback writes to a local of this function, so it must not run after the return.
    std::optional<WebFetchResult> fetch(WebFetcher& fetcher, const std::string& address) {
        std::optional<WebFetchResult> got;
        fetcher.start(*html::WebAddress::parse(address), [&](WebFetchResult r) { got = std::move(r); });
        foundation::RunLoop::main().advance(5);
        return got;
    }
};

TEST_F(WebFetcherTest, FetchesWithoutTheFragmentAndKeepsTheContentType) {
    // The key has no fragment, so this reply is found only if "#part2" is removed before the
    // request goes out.
    answers["http://docs.example/a.html"] =
        reply(200, "<p>协议</p>", {{"Content-Type", "text/html; charset=utf-8"}});
    WebFetcher fetcher;
    const auto got = fetch(fetcher, "http://docs.example/a.html#part2");
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(got->resource->address, "http://docs.example/a.html");
    EXPECT_EQ(got->resource->status, 200);
    EXPECT_EQ(got->resource->contentType, "text/html; charset=utf-8");
    EXPECT_EQ(std::string(got->resource->body.begin(), got->resource->body.end()), "<p>协议</p>");
    EXPECT_FALSE(fetcher.isRunning());
}

TEST_F(WebFetcherTest, FollowsRedirectsOnlyToTrustedWebAddresses) {
    // Three hops in a row: the relative "/new" is resolved against docs.example, its reply names
    // another listed host in full, and that one answers 200. This gives the three requests counted
    // below, and the address reported is the last one.
    answers["http://docs.example/old"] = reply(302, "", {{"Location", "/new"}});
    answers["http://docs.example/new"] = reply(301, "", {{"Location", "http://127.0.0.1:8002/web/a.html"}});
    answers["http://127.0.0.1:8002/web/a.html"] = reply(200, "done");
    answers["http://docs.example/away"] = reply(302, "", {{"Location", "http://evil.example/"}});
    answers["http://docs.example/script"] = reply(302, "", {{"Location", "javascript:alert(1)"}});
    answers["http://docs.example/nowhere"] = reply(302, "");
    answers["http://docs.example/loop"] = reply(302, "", {{"Location", "/loop"}});
    WebFetcher fetcher;

    auto got = fetch(fetcher, "http://docs.example/old");
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(got->resource->address, "http://127.0.0.1:8002/web/a.html");
    EXPECT_EQ(asked.size(), 3u);

    struct Case {
        const char* address;
        const char* errorPart;
    } refused[] = {
        {"http://docs.example/away", "evil.example"},
        {"http://docs.example/script", "javascript"},
        {"http://docs.example/nowhere", "没有给出地址"},
        {"http://docs.example/loop", "转向次数过多"},
    };
    for (const auto& c : refused) {
        asked.clear();
        got = fetch(fetcher, c.address);
        ASSERT_TRUE(got.has_value()) << c.address;
        EXPECT_FALSE(got->ok()) << c.address;
        EXPECT_NE(got->error.find(c.errorPart), std::string::npos) << got->error;
        for (const auto& a : asked)
            EXPECT_EQ(a.rfind("http://docs.example/", 0), 0u) << a; // never left the trusted host
    }
}

TEST_F(WebFetcherTest, TransportFailuresAndOversizedBodiesAreErrors) {
    net::HttpResult timeout;
    timeout.errorCode = net::HttpErrorTimedOut;
    answers["http://docs.example/slow"] = timeout;
    // One byte over the cap, the smallest body that has to be refused.
    answers["http://docs.example/huge"] = reply(200, std::string(WebFetcher::kMaxBodyBytes + 1, 'x'));
    WebFetcher fetcher;
    auto got = fetch(fetcher, "http://docs.example/slow");
    ASSERT_TRUE(got && !got->ok());
    EXPECT_NE(got->error.find("超时"), std::string::npos);
    got = fetch(fetcher, "http://docs.example/huge");
    ASSERT_TRUE(got && !got->ok());
    EXPECT_NE(got->error.find("过大"), std::string::npos);
}

// Of the three fetches started before the loop first runs, the first is cancelled and the second
// is replaced by the third, so a single call with "b" is expected. The counter and the text are
// declared outside the inner block because the callbacks refer to them and the fetcher dies first.
TEST_F(WebFetcherTest, ACancelledOrReplacedFetchNeverAnswers) {
    answers["http://docs.example/a"] = reply(200, "a");
    answers["http://docs.example/b"] = reply(200, "b");
    int calls = 0;
    std::string last;
    {
        WebFetcher fetcher;
        fetcher.start(*html::WebAddress::parse("http://docs.example/a"), [&](WebFetchResult) { ++calls; });
        fetcher.cancel();
        EXPECT_FALSE(fetcher.isRunning());
        fetcher.start(*html::WebAddress::parse("http://docs.example/a"), [&](WebFetchResult) { ++calls; });
        fetcher.start(*html::WebAddress::parse("http://docs.example/b"), [&](WebFetchResult r) {
            ++calls;
            last = std::string(r.resource->body.begin(), r.resource->body.end());
        });
        foundation::RunLoop::main().advance(5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(last, "b");
        fetcher.start(*html::WebAddress::parse("http://docs.example/a"), [&](WebFetchResult) { ++calls; });
    } // destroyed while running
    // Gives the reply to the abandoned request time to come due; the count must stay at 1.
    foundation::RunLoop::main().advance(5);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// Against a real server that never stops sending: the body cap from the
// settings ends the fetch as the bytes arrive, through the usual failure.
TEST(WebFetcherLimitTest, ABodyPastTheSetCapFailsAsItArrives) {
    // Without the fixture there is no stub here, so the request really goes over a socket and the
    // loop is run until the answer comes, for at most 30 seconds.
    qvtest::HostileHttpServer server;
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(html::kWebMaxBytesSetting, foundation::Value(std::int64_t(200000)));
    EXPECT_EQ(WebFetcher::maxBodyBytes(), 200000u);

    WebFetcher fetcher;
    std::optional<WebFetchResult> got;
    fetcher.start(*html::WebAddress::parse(server.url("/endless")), [&](WebFetchResult r) { got = std::move(r); });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return got.has_value(); }, 30.0));
    EXPECT_FALSE(got->ok());
    EXPECT_EQ(got->error, "网页内容过大（-1103）");

    // With the key gone the built-in cap applies again, and fetches in later tests are not held to
    // 200000 bytes.
    defaults.removeObjectForKey(html::kWebMaxBytesSetting);
    EXPECT_EQ(WebFetcher::maxBodyBytes(), WebFetcher::kMaxBodyBytes);
    html::WebPolicy::setHostSource(nullptr);
}

} // namespace
