#pragma once

#include "firmsim/Codec.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace firmsim {

// Plain HTTP GET on the server's port: documents and web services that the
// client fetches outside the record-set protocol (agreement pages, the map
// vendor's place search). Routes match by path prefix, longest first; a GET
// that no route takes is answered as the reachability probe ("OK").
struct WebRequest {
    std::string path;  // without the query, percent escapes kept
    std::string query; // the text after "?", percent escapes kept
    // Query pairs, unescaped ("+" read as a space); a malformed pair is skipped.
    std::map<std::string, std::string> params;
};

struct WebReply {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    Bytes body;

    static WebReply text(std::string body, std::string contentType = "text/html; charset=utf-8");
    static WebReply notFound();
};

using WebHandler = std::function<std::optional<WebReply>(const WebRequest&)>;

class WebRoutes {
public:
    void set(const std::string& pathPrefix, WebHandler handler);
    void remove(const std::string& pathPrefix);
    // The reply of the longest matching route that answers; nothing when no
    // route takes the request.
    std::optional<WebReply> answer(const WebRequest& request) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, WebHandler> routes_;
};

// Splits a request target ("/a/b?x=1&y=2") into a WebRequest.
WebRequest parseWebTarget(const std::string& target);

} // namespace firmsim
