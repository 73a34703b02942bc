/*
 * Pins down how address text is split into parts, how a reference is joined to a base, and how a
 * bare scheme is read. Parsing and resolving both return an optional, so the table loops assert
 * that there is a value before they look into it.
 */
#include "html/WebAddress.h"

#include <gtest/gtest.h>

namespace {

using html::WebAddress;

// Scheme and host come out in lower case while the fragment keeps its case, as the Part2 row
// shows. A port that is not written follows from the scheme, 80 or 443. Outer spaces, the brackets
// of an IPv6 host and a dot ending the host are dropped.
TEST(WebAddressTest, TakesWebAddressesApart) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* fragment;
    } cases[] = {
        {"http://127.0.0.1:8002/web/a.html", "http", "127.0.0.1", 8002, ""},
        {"HTTPS://WWW.Example.COM/x#Part2", "https", "www.example.com", 443, "Part2"},
        {"http://example.com./", "http", "example.com", 80, ""},
        {"http://[::1]:9000/", "http", "::1", 9000, ""},
        {"  http://a.example/  ", "http", "a.example", 80, ""},
        // The host is what follows the user part, whatever that says.
        {"http://trusted.example@evil.example/", "http", "evil.example", 80, ""},
    };
    for (const auto& c : cases) {
        const auto address = WebAddress::parse(c.text);
        ASSERT_TRUE(address.has_value()) << c.text;
        EXPECT_EQ(address->scheme, c.scheme) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->fragment, c.fragment) << c.text;
        EXPECT_TRUE(address->isWeb());
    }
}

TEST(WebAddressTest, OtherSchemesKeepOnlyTheirSchemeAndNonsenseIsNoAddress) {
    for (const char* text :
         {"javascript:alert(1)", "file:///etc/passwd", "ftp://h/x", "data:text/html,hi", "tel:4008808888"}) {
        const auto address = WebAddress::parse(text);
        ASSERT_TRUE(address.has_value()) << text;
        EXPECT_FALSE(address->isWeb()) << text;
        EXPECT_TRUE(address->host.empty()) << text;
    }
    for (const char* text : {"", "a.html", "//host/x", "http://", "http://a b\n/", "1http://x"})
        EXPECT_FALSE(WebAddress::parse(text).has_value()) << text;
}

TEST(WebAddressTest, ResolvesReferencesAgainstABase) {
    // The base has a port, a directory, a query and a fragment, so each row shows what a reference
    // replaces. "risk.html" replaces all after the last slash, "?v=3" keeps the path, and "#terms"
    // keeps path and query.
    const char* base = "http://127.0.0.1:8002/web/docs/agreement.html?v=2#top";
    struct Case {
        const char* reference;
        const char* resolved;
    } cases[] = {
        {"risk.html", "http://127.0.0.1:8002/web/docs/risk.html"},
        {"../help.html", "http://127.0.0.1:8002/web/help.html"},
        {"/web/contract.html", "http://127.0.0.1:8002/web/contract.html"},
        {"#terms", "http://127.0.0.1:8002/web/docs/agreement.html?v=2#terms"},
        {"?v=3", "http://127.0.0.1:8002/web/docs/agreement.html?v=3"},
        {"//other.example/x", "http://other.example/x"},
        {"https://a.example/", "https://a.example/"},
        {"风险 揭示.html", "http://127.0.0.1:8002/web/docs/%e9%a3%8e%e9%99%a9%20%e6%8f%ad%e7%a4%ba.html"},
    };
    for (const auto& c : cases) {
        const auto address = WebAddress::resolve(c.reference, base);
        ASSERT_TRUE(address.has_value()) << c.reference;
        EXPECT_EQ(address->text, c.resolved) << c.reference;
    }
    EXPECT_EQ(WebAddress::resolve("#terms", base)->withoutFragment(),
              "http://127.0.0.1:8002/web/docs/agreement.html?v=2");
    // A relative reference needs a web base to complete it, whereas one with its own scheme is
    // taken as it stands.
    EXPECT_FALSE(WebAddress::resolve("a.html", "").has_value());
    EXPECT_FALSE(WebAddress::resolve("a.html", "file:///tmp/").has_value());
    EXPECT_EQ(WebAddress::resolve("javascript:void(0)", base)->scheme, "javascript");
}

TEST(WebAddressTest, SchemeOfAnyText) {
    EXPECT_EQ(html::schemeOf("JavaScript:x"), "javascript");
    EXPECT_EQ(html::schemeOf("http://x"), "http");
    EXPECT_EQ(html::schemeOf("a.html"), "");
    EXPECT_EQ(html::schemeOf("/a:b"), "");
    EXPECT_EQ(html::schemeOf("c++:x"), "c++");
}

} // namespace
