#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html/WebAddress.h"

namespace html {

// Which addresses the app's web views may load. Only http and https
// addresses load, and only from hosts the app trusts: the hosts its own
// source names (the application installs one: its servers) and the hosts of
// the setting below. A host entry is "host" (any port) or "host:port"; an
// IPv6 address is written in brackets when it carries a port.
class WebPolicy {
public:
    // User-defaults key of further trusted web hosts: an array of entries, or
    // one text of entries separated by commas or white space.
    static constexpr const char* kTrustedWebHostsSetting = "QuorvelTrustedWebHosts";

    using HostSource = std::function<std::vector<std::string>()>;
    // The application's own trusted hosts, asked at every check (so that a
    // changed server list counts at once). Null removes it.
    static void setHostSource(HostSource source);

    // Every trusted entry: the source's, then the setting's.
    static std::vector<std::string> trustedHosts();
    static bool isTrustedHost(std::string_view host, int port);

    // The address as it will load, or why it may not ("不允许打开的地址").
    struct Decision {
        std::optional<WebAddress> address; // set when allowed
        std::string refusal;               // set when not
        bool allowed() const { return address.has_value(); }
    };
    static Decision check(std::string_view address);
    static Decision check(const std::optional<WebAddress>& address);
};

} // namespace html
