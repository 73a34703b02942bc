/*
 * Decides whether an address may load by passing it through gates in turn: it must parse, be http
 * or https, and name a trusted host. The trusted list is rebuilt at each host check from the
 * installed source and then the user setting, and its entries are parsed one by one until one
 * matches. The installed source is the state shared between callers, and a mutex guards it.
 */
#include "html/WebPolicy.h"

#include <mutex>

#include "foundation/Text.h"
#include "foundation/UserDefaults.h"

namespace html {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

WebPolicy::HostSource& source() {
    static WebPolicy::HostSource s;
    return s;
}

std::vector<std::string> settingEntries() {
    auto& defaults = foundation::UserDefaults::standard();
    std::vector<std::string> out;
    // An array wins over the text form even when it is empty; items that give no text are skipped.
    if (auto list = defaults.arrayForKey(WebPolicy::kTrustedWebHostsSetting)) {
        for (const auto& item : *list)
            if (auto text = item.asString()) out.push_back(*text);
        return out;
    }
    const std::string text = defaults.stringForKey(WebPolicy::kTrustedWebHostsSetting).value_or("");
    std::string entry;
    // The added comma flushes the last entry: "a.com, b.com:8080" yields a.com at its comma,
    // nothing at the space, and b.com:8080 at the added comma.
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            if (!entry.empty()) out.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return out;
}

struct HostEntry {
    std::string host;
    int port = 0; // 0: any
};

// "host", "host:port", "[v6]:port" or a bare IPv6 address.
std::optional<HostEntry> parseEntry(std::string_view text) {
    std::string entry = foundation::text::toLowerAscii(foundation::text::trim(text));
    if (entry.empty()) return std::nullopt;
    HostEntry out;
    if (entry.front() == '[') {
        const auto close = entry.find(']');
        if (close == std::string::npos) return std::nullopt;
        // For "[::1]:8443" the bracket closes at index 4, so the host is the three characters
        // "::1" and the port text starts at index 6.
        out.host = entry.substr(1, close - 1);
        if (close + 1 < entry.size()) {
            if (entry[close + 1] != ':') return std::nullopt;
            out.port = foundation::text::intValue(entry.substr(close + 2));
        }
    } else if (entry.find(':') != entry.rfind(':')) {
        out.host = entry; // a bare IPv6 address
    } else if (const auto colon = entry.find(':'); colon != std::string::npos) {
        out.host = entry.substr(0, colon);
        out.port = foundation::text::intValue(entry.substr(colon + 1));
        if (out.port <= 0) return std::nullopt;
    } else {
        out.host = entry;
    }
    // A fully qualified entry such as "example.com." is stored as "example.com"; one made of dots
    // alone ends up empty and is rejected.
    while (!out.host.empty() && out.host.back() == '.')
        out.host.pop_back();
    if (out.host.empty()) return std::nullopt;
    return out;
}

} // namespace

void WebPolicy::setHostSource(HostSource hostSource) {
    std::lock_guard lock(sourceMutex());
    source() = std::move(hostSource);
}

std::vector<std::string> WebPolicy::trustedHosts() {
    HostSource current;
    {
        // Only the copy is made under the lock. The source itself runs unlocked, so it may call
        // setHostSource() without deadlocking.
        std::lock_guard lock(sourceMutex());
        current = source();
    }
    std::vector<std::string> out = current ? current() : std::vector<std::string>{};
    for (auto& entry : settingEntries())
        out.push_back(std::move(entry));
    return out;
}

bool WebPolicy::isTrustedHost(std::string_view host, int port) {
    const std::string wanted = foundation::text::toLowerAscii(host);
    for (const auto& text : trustedHosts()) {
        // An entry that does not parse matches nothing, and the search goes on with the next.
        const auto entry = parseEntry(text);
        if (entry && entry->host == wanted && (entry->port == 0 || entry->port == port)) return true;
    }
    return false;
}

WebPolicy::Decision WebPolicy::check(std::string_view address) {
    return check(WebAddress::parse(address));
}

WebPolicy::Decision WebPolicy::check(const std::optional<WebAddress>& address) {
    Decision decision;
    if (!address) {
        decision.refusal = "无法识别的网址";
    } else if (!address->isWeb()) {
        decision.refusal = "不支持的网址类型“" + address->scheme + ":”，只能打开 http 和 https 网址";
    } else if (!isTrustedHost(address->host, address->port)) {
        decision.refusal = "网站 " + address->host + " 不在信任的网站之列，未打开";
    } else {
        decision.address = address;
    }
    return decision;
}

} // namespace html
