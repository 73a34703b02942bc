/*
 * Reduces the server entries, the trade address and the public site to bare hosts, in that order,
 * and hands the web policy the function itself, not a finished list. Entries without a host are
 * dropped, and duplicates stay in.
 */
#include "shell/TrustedWebHosts.h"

#include "foundation/UserDefaults.h"
#include "html/WebAddress.h"
#include "html/WebPolicy.h"
#include "kit/ZELNetwork.h"
#include "shell/GlobalConfig.h"
#include "shell/kpWebViewContoller.h"

namespace {

// The host of "host:port", "[v6]:port", "host" or a web address.
std::string hostOf(const std::string& entry) {
    if (auto address = html::WebAddress::parse(entry); address && address->isWeb()) return address->host;
    // In "[::1]:80" the closing bracket is at 4, so three characters from 1 give "::1".
    if (!entry.empty() && entry.front() == '[') return entry.substr(1, entry.find(']') - 1);
    const auto colon = entry.find(':');
    if (colon != std::string::npos && entry.find(':', colon + 1) != std::string::npos)
        return entry; // bare IPv6
    return entry.substr(0, colon);
}

void add(std::vector<std::string>& hosts, const std::string& entry) {
    const std::string host = hostOf(entry);
    if (host.empty()) return;
    // An IPv6 host gets its brackets back: "::1" is listed as "[::1]".
    hosts.push_back(host.find(':') != std::string::npos ? "[" + host + "]" : host);
}

} // namespace

std::vector<std::string> AppTrustedWebHosts() {
    std::vector<std::string> hosts;
    if (ZELNetwork::hasNetwork()) {
        for (const auto& server : ZELNetwork::network().serverList())
            add(hosts, server.host);
    }
    const auto& trade = Settings().tradeServerAddress;
    // An empty address counts as none. The stored setting comes next, and the built-in address
    // only when that setting is absent.
    add(hosts, trade && !trade->empty() ? *trade
                                        : foundation::UserDefaults::standard()
                                              .stringForKey(kDefaultTradeServerSetting)
                                              .value_or(kDefaultTradeServerAddress));
    add(hosts, kpWebViewContoller::publicWebSite());
    return hosts;
}

void InstallTrustedWebHosts() {
    html::WebPolicy::setHostSource(AppTrustedWebHosts);
}
