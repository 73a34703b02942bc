#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace html {

// An absolute address taken apart. Only web addresses (http and https) are
// parsed into parts; anything else keeps just its scheme, so that the caller
// can say why it will not load it.
struct WebAddress {
    std::string text;     // the whole address, normalised (no fragment dropped)
    std::string scheme;   // lower case
    std::string host;     // lower case, IPv6 without brackets; empty when not http(s)
    int port = 0;         // the explicit port or the scheme's default
    std::string fragment; // after "#", empty when none

    bool isWeb() const { return scheme == "http" || scheme == "https"; }
    // The address without its fragment (what is fetched).
    std::string withoutFragment() const;

    // An absolute address; nothing when it is not one (no scheme, or a web
    // address that does not parse).
    static std::optional<WebAddress> parse(std::string_view address);
    // A reference (absolute, or relative to base) made absolute; nothing when
    // it cannot be (a relative reference without a web base).
    static std::optional<WebAddress> resolve(std::string_view reference, std::string_view base);
};

// The scheme of an address ("http", "javascript"), lower case; empty when it
// has none.
std::string schemeOf(std::string_view address);

} // namespace html
