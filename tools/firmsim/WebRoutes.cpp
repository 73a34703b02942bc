/*
 * Keeps a table of GET handlers keyed by path prefix and turns a raw request target into the
 * request they receive. A target goes through parseWebTarget first, then answer offers the result
 * to the matching handlers until one replies. The mutex guards the table alone, not the handlers'
 * own state.
 */
#include "firmsim/WebRoutes.h"

#include "foundation/Text.h"

namespace firmsim {

WebReply WebReply::text(std::string body, std::string contentType) {
    WebReply reply;
    reply.contentType = std::move(contentType);
    reply.body.assign(body.begin(), body.end());
    return reply;
}

WebReply WebReply::notFound() {
    WebReply reply = text("not found", "text/plain; charset=utf-8");
    reply.status = 404;
    return reply;
}

void WebRoutes::set(const std::string& pathPrefix, WebHandler handler) {
    std::lock_guard lock(mutex_);
    routes_[pathPrefix] = std::move(handler);
}

void WebRoutes::remove(const std::string& pathPrefix) {
    std::lock_guard lock(mutex_);
    routes_.erase(pathPrefix);
}

std::optional<WebReply> WebRoutes::answer(const WebRequest& request) const {
    // Handlers are copied under the lock and called after it is released, so one may call set or
    // remove without deadlocking.
    std::vector<WebHandler> candidates; // longest prefix first
    {
        std::lock_guard lock(mutex_);
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            // A plain text match: "/a" also takes "/ab".
            if (request.path.compare(0, it->first.size(), it->first) == 0) candidates.push_back(it->second);
        }
    }
    // Reverse order of a sorted map puts a longer prefix before its own
    // shorter prefixes ("/a/b" before "/a").
    for (const auto& handler : candidates) {
        // An empty result declines the request and passes it to the next shorter prefix.
        if (auto reply = handler(request)) return reply;
    }
    return std::nullopt;
}

WebRequest parseWebTarget(const std::string& target) {
    WebRequest request;
    const auto mark = target.find('?');
    request.path = target.substr(0, mark);
    if (mark == std::string::npos) return request;
    request.query = target.substr(mark + 1);
    for (const auto& pair : foundation::text::split(request.query, "&")) {
        const auto eq = pair.find('=');
        std::string name = pair.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        // Must precede unescaping, so that "%2B" still yields a real plus.
        for (char& c : value)
            if (c == '+') c = ' ';
        auto n = foundation::text::percentUnescape(name);
        auto v = foundation::text::percentUnescape(value);
        if (!n || !v || n->empty()) continue;
        // A repeated name keeps its last value: "x=1&x=2" gives "2".
        request.params[*n] = *v;
    }
    return request;
}

} // namespace firmsim
