/*
 * Takes addresses apart and makes references absolute, leaving the parsing of web addresses to
 * curl's URL handle. resolve() passes a reference with its own scheme to parse() and joins the
 * others to a base that parse() has accepted. Web addresses end in fromCurl(), which copies the
 * parts out of the handle, so a result doesn't depend on it. Failure is an empty optional, with no
 * reason given.
 */
#include "html/WebAddress.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace html {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty both when the address lacks the part and when curl fails, so callers can't tell these
// apart. curl allocates the value, hence the copy and curl_free().
std::string part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

// Spaces and control characters never belong in an address; curl would
// refuse some and keep others.
bool hasControlCharacters(std::string_view s) {
    // A space (0x20) passes and is left for kParseFlags to escape. The unsigned type matters: as a
    // negative char, a UTF-8 byte would count as below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

std::optional<WebAddress> fromCurl(CURLU* url) {
    WebAddress out;
    out.scheme = lower(part(url, CURLUPART_SCHEME));
    if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
    out.host = lower(part(url, CURLUPART_HOST));
    // "[::1]" becomes "::1".
    if (out.host.size() >= 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    // "example.com." and "example.com" name the same host, so both give one spelling. A host of
    // dots alone ends up empty and is refused below.
    while (!out.host.empty() && out.host.back() == '.')
        out.host.pop_back();
    if (out.host.empty()) return std::nullopt;
    // With this flag curl gives the scheme's port when the address names none: 443 for https.
    const std::string port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    out.port = port.empty() ? 0 : std::atoi(port.c_str());
    out.fragment = part(url, CURLUPART_FRAGMENT);
    out.text = part(url, CURLUPART_URL);
    if (out.text.empty()) return std::nullopt;
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Spaces and characters outside ASCII (a Chinese file name) are
// percent-escaped rather than refused, as browsers do.
constexpr unsigned kParseFlags = CURLU_URLENCODE | CURLU_ALLOW_SPACE;

} // namespace

// Reads up to the first ":" and gives up at a character that no scheme may hold. So "a/b:c" and
// "page.html" have none, but "localhost:8080" has the scheme "localhost".
std::string schemeOf(std::string_view address) {
    std::size_t i = 0;
    while (i < address.size() && std::isspace(static_cast<unsigned char>(address[i])))
        ++i;
    const std::size_t start = i;
    if (i >= address.size() || !std::isalpha(static_cast<unsigned char>(address[i]))) return {};
    while (i < address.size()) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c == ':') return lower(std::string(address.substr(start, i - start)));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        ++i;
    }
    return {};
}

std::string WebAddress::withoutFragment() const {
    const auto hash = text.find('#');
    return hash == std::string::npos ? text : text.substr(0, hash);
}

std::optional<WebAddress> WebAddress::parse(std::string_view address) {
    // Trimming comes before the control character test, so a line break around the address is
    // dropped while one inside it is refused.
    address = trimmed(address);
    const std::string scheme = schemeOf(address);
    if (scheme.empty() || hasControlCharacters(address)) return std::nullopt;
    if (scheme != "http" && scheme != "https") {
        WebAddress other;
        other.text = std::string(address);
        other.scheme = scheme;
        return other;
    }
    Url url(curl_url());
    if (!url) return std::nullopt;
    const std::string text(address);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), kParseFlags) != CURLUE_OK) return std::nullopt;
    return fromCurl(url.get());
}

std::optional<WebAddress> WebAddress::resolve(std::string_view reference, std::string_view base) {
    reference = trimmed(reference);
    if (!schemeOf(reference).empty()) return parse(reference);
    if (hasControlCharacters(reference)) return std::nullopt;
    const auto baseAddress = parse(base);
    if (!baseAddress || !baseAddress->isWeb()) return std::nullopt;
    Url url(curl_url());
    if (!url) return std::nullopt;
    // The base text was already escaped by parse(), so it needs no flags here.
    if (curl_url_set(url.get(), CURLUPART_URL, baseAddress->text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    if (reference.empty()) return baseAddress;
    // A fragment or a query alone keeps the base's path (curl would drop its
    // last segment).
    if (reference.front() == '#') return parse(baseAddress->withoutFragment() + std::string(reference));
    if (reference.front() == '?') {
        const std::string whole = baseAddress->withoutFragment();
        return parse(whole.substr(0, whole.find('?')) + std::string(reference));
    }
    const std::string text(reference);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), kParseFlags) != CURLUE_OK) return std::nullopt;
    return fromCurl(url.get());
}

} // namespace html
