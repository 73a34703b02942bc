/*
 * Checks which hosts the web policy lets pages load from once the app's host source is installed.
 * Hosts come from the trade server address, the public site setting, the policy's own setting and
 * the network's server list. Settings, defaults and the host source are process-wide, so each test
 * puts them back at its end.
 */
#include "shell/TrustedWebHosts.h"

#include "foundation/UserDefaults.h"
#include "html/WebPolicy.h"
#include "kit/ZELNetwork.h"
#include "shell/GlobalConfig.h"
#include "shell/kpWebViewContoller.h"

#include <gtest/gtest.h>

namespace {

TEST(TrustedWebHostsTest, TheTradeServerThePublicSiteAndTheSettingAreTrusted) {
    auto& defaults = foundation::UserDefaults::standard();
    // A server list left by an earlier test could add hosts and upset the exact comparison below.
    ZELNetwork::resetNetworkForTesting();
    Settings().tradeServerAddress = "trade.example:8003";
    defaults.setString(kpWebViewContoller::kPublicWebSiteSetting, "https://m.firm.example/index.html");
    defaults.setString(html::WebPolicy::kTrustedWebHostsSetting, "help.firm.example");
    InstallTrustedWebHosts();

    // Port, scheme and path are stripped. The help host is absent here yet allowed below, because
    // the policy reads that setting itself.
    EXPECT_EQ(AppTrustedWebHosts(), (std::vector<std::string>{"trade.example", "m.firm.example"}));
    for (const char* allowed : {"http://trade.example/web/agreement.html", "https://m.firm.example/",
                                "http://help.firm.example/help.html"})
        EXPECT_TRUE(html::WebPolicy::check(allowed).allowed()) << allowed;
    EXPECT_FALSE(html::WebPolicy::check("http://elsewhere.example/").allowed());

    // Without a stored trade server, the default one.
    Settings().tradeServerAddress = std::string();
    // The changed address shows without a second install, as the list is built on each call.
    EXPECT_EQ(AppTrustedWebHosts().front(), "127.0.0.1");

    html::WebPolicy::setHostSource(nullptr);
    defaults.removeObjectForKey(kpWebViewContoller::kPublicWebSiteSetting);
    defaults.removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
    Settings().tradeServerAddress.reset();
}

TEST(TrustedWebHostsTest, TheServersOfTheServerListCountOnAnyPort) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("ZELUseAutoSelectSever", false);
    defaults.setString("ZELDefaultServer", "127.0.0.1:1"); // nothing listens there
    ZELNetwork::resetNetworkForTesting();
    Settings().tradeServerAddress = "trade.example:8003";
    InstallTrustedWebHosts();
    EXPECT_FALSE(html::WebPolicy::check("http://127.0.0.1:8080/web/risk.html").allowed());
    // Creating the network fills its server list, which turns the refusal above into a pass for
    // the same address, though the stored port differs.
    ZELNetwork::network();
    ASSERT_FALSE(ZELNetwork::network().serverList().empty());
    EXPECT_TRUE(html::WebPolicy::check("http://127.0.0.1:8080/web/risk.html").allowed());
    html::WebPolicy::setHostSource(nullptr);
    ZELNetwork::resetNetworkForTesting();
    defaults.removeObjectForKey("ZELUseAutoSelectSever");
    defaults.removeObjectForKey("ZELDefaultServer");
    Settings().tradeServerAddress.reset();
}

} // namespace
