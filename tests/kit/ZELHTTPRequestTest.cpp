/*
 * Builds requests with ZELHTTPRequest and checks them in both forms it offers: the raw bytes from
 * package() and the method, URL, headers and body from urlrequest(). The method decides where the
 * data goes and which standard headers appear. ZELURLForHost, checked last, turns a bare host into
 * the kind of URL that urlrequest() carries.
 */
#include "kit/ZELHTTPRequest.h"

#include "net/HttpClient.h"

#include <gtest/gtest.h>

namespace {

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(ZELHTTPRequest, PostCarriesTheStandardHeadersAndTheBody) {
    ZELHTTPRequest request("HTTP/1.1");
    request.setMedthod("POST");
    request.setData(bytesOf("a=1&b=2"));
    // appendData extends what setData stored, and the length header must count both parts: 7 + 4 =
    // 11.
    request.appendData(bytesOf("&c=3"));
    const std::string text = textOf(request.package());

    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("POST / HTTP/1.1\r\n", 0), 0u);
    for (const char* line : {"User-Agent:ZEL IOS Client\r\n", "Content-Language:en-US\r\n",
                             "Content-Type:application/x-www-form-urlencoded\r\n",
                             "Connection:Keep-Alive\r\n", "Content-Length:11\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("Accept"), std::string::npos);
    const std::string tail = "\r\n\r\na=1&b=2&c=3";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(ZELHTTPRequest, GetPutsTheBodyInTheRequestLine) {
    ZELHTTPRequest request("HTTP/1.1");
    request.setMedthod("GET");
    // The value comes first and the header name second; swapped arguments would still compile,
    // both being strings.
    request.setHeader("x", "X-Test");
    request.setData(bytesOf("q"));
    const std::string text = textOf(request.package());
    EXPECT_EQ(text.rfind("GET / q HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(text.find("Accept:image/png\r\n"), std::string::npos);
    EXPECT_NE(text.find("Accept-Encoding:gzip\r\n"), std::string::npos);
    EXPECT_NE(text.find("X-Test:x\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Content-Type"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n"); // no body after the head
}

TEST(ZELHTTPRequest, UrlRequestGoesToTheHostRoot) {
    ZELHTTPRequest request;
    request.setHost("127.0.0.1:8002");
    request.setData(bytesOf("abc"));
    auto url = request.urlrequest();
    EXPECT_EQ(url.method, "POST");
    EXPECT_EQ(url.url, "http://127.0.0.1:8002/");
    EXPECT_EQ(std::string(url.body.begin(), url.body.end()), "abc");
    // Headers are a list that could hold a name twice, so the loop counts Content-Length as well
    // as checking its value.
    int lengths = 0;
    for (const auto& [name, value] : url.headers) {
        if (name == "Content-Length") {
            ++lengths;
            EXPECT_EQ(value, "3");
        }
    }
    EXPECT_EQ(lengths, 1);
}

// The prefix is recognised in any letter case and kept as written. An empty host gives no URL at
// all.
TEST(ZELURLForHost, AddsPrefixAndSlashOnlyWhenMissing) {
    const std::pair<std::string, std::string> cases[] = {
        {"10.0.0.1:8002", "http://10.0.0.1:8002/"},
        {"HTTP://a:1", "HTTP://a:1/"},
        {"Http://a:1/", "Http://a:1/"},
        {"a/", "http://a/"},
        {"http", "http://http/"}, // shorter than the prefix
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ZELURLForHost(in), out) << in;
    EXPECT_FALSE(ZELURLForHost(""));
}
