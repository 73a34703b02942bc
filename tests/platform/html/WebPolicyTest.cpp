/*
 * Checks which addresses WebPolicy lets load, given trusted hosts from two places: a source
 * callback and a setting in the user defaults. Both outlive a single test, so the fixture installs
 * a source before each one and removes the source and the setting after it. The tests then pass
 * address strings to check() and look at allowed() and, for a refusal, at the reason text.
 */
#include "html/WebPolicy.h"

#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

namespace {

using html::WebPolicy;

class WebPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebPolicy::setHostSource([] {
            // The mixed case matters: the table's lower-case trade.example:9100 must match this
            // entry.
            return std::vector<std::string>{"127.0.0.1:8002", "Trade.Example:9100"};
        });
    }
    void TearDown() override {
        WebPolicy::setHostSource(nullptr);
        foundation::UserDefaults::standard().removeObjectForKey(WebPolicy::kTrustedWebHostsSetting);
    }
};

TEST_F(WebPolicyTest, OnlyWebAddressesOfTrustedHostsLoad) {
    // The entries are parted once by a comma and a blank, once by a blank alone. The IPv6 host
    // keeps its brackets, so that its own colons stay apart from the one before the port.
    foundation::UserDefaults::standard().setString(WebPolicy::kTrustedWebHostsSetting,
                                                   "www.quorvel-securities.example, [::1]:8080 docs.example");
    struct Case {
        const char* address;
        bool allowed;
        const char* refusalPart; // a piece of the reason given
    } cases[] = {
        {"http://127.0.0.1:8002/web/agreement.html", true, ""},
        {"http://127.0.0.1:9999/other", false, "127.0.0.1"}, // the entry names its port
        {"https://trade.example:9100/x", true, ""},
        {"http://www.quorvel-securities.example/", true, ""}, // the setting's, any port
        {"https://www.quorvel-securities.example:8443/", true, ""},
        {"http://[::1]:8080/", true, ""},
        {"http://[::1]:8081/", false, "::1"},
        {"http://docs.example/a", true, ""},
        {"http://evil.example/", false, "evil.example"},
        {"http://www.quorvel-securities.example.evil.example/", false, "不在信任的网站之列"},
        {"http://docs.example@evil.example/", false, "evil.example"},
        {"javascript:alert(1)", false, "javascript"},
        {"file:///etc/passwd", false, "只能打开 http 和 https 网址"},
        {"ftp://127.0.0.1/", false, "ftp"},
        {"not an address", false, "无法识别的网址"},
    };
    for (const auto& c : cases) {
        const auto decision = WebPolicy::check(c.address);
        EXPECT_EQ(decision.allowed(), c.allowed) << c.address;
        if (!c.allowed) {
            EXPECT_NE(decision.refusal.find(c.refusalPart), std::string::npos)
                << c.address << ": " << decision.refusal;
        }
    }
}

TEST_F(WebPolicyTest, TheSettingMayBeAListAndTheSourceIsAskedEachTime) {
    foundation::Value::Array hosts{foundation::Value("help.example"), foundation::Value("bad entry:x")};
    foundation::UserDefaults::standard().setObject(WebPolicy::kTrustedWebHostsSetting,
                                                   foundation::Value(hosts));
    EXPECT_TRUE(WebPolicy::check("http://help.example/").allowed());
    EXPECT_FALSE(WebPolicy::check("http://bad entry/").allowed());

    std::vector<std::string> servers{"a.example"};
    // The source reads the local list by reference, so replacing the list changes the next answer.
    // A policy that kept the first list would still allow a.example below.
    WebPolicy::setHostSource([&] { return servers; });
    EXPECT_TRUE(WebPolicy::check("http://a.example/").allowed());
    servers = {"b.example"};
    EXPECT_FALSE(WebPolicy::check("http://a.example/").allowed());
    EXPECT_TRUE(WebPolicy::check("http://b.example/").allowed());
}

TEST_F(WebPolicyTest, NothingIsTrustedWithoutASourceOrSetting) {
    WebPolicy::setHostSource(nullptr);
    EXPECT_TRUE(WebPolicy::trustedHosts().empty());
    EXPECT_FALSE(WebPolicy::check("http://127.0.0.1:8002/").allowed());
}

} // namespace
