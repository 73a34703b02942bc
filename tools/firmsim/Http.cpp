/*
 * Turns a connection's bytes into requests and a reply into bytes. The caller feeds data as it
 * arrives, then calls next() until it returns nothing, because one feed may complete several
 * requests or none. Bytes stay in the buffer until a whole request is there, and an error text,
 * once set, makes both feed() and next() do nothing more.
 */
#include "firmsim/Http.h"

#include <algorithm>
#include <cctype>

namespace firmsim {

namespace {

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // bytes of 128 and above.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> HttpRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (equalsNoCase(k, name)) return v;
    return std::nullopt;
}

void RequestCutter::feed(const std::uint8_t* data, std::size_t size) {
    if (failed()) return;
    buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<HttpRequest> RequestCutter::next() {
    if (failed()) return std::nullopt;
    // Heartbeat bytes between requests.
    auto first = std::find_if(buffer_.begin(), buffer_.end(), [](std::uint8_t b) { return b != 0; });
    // Strips zeros at the front of the buffer alone, so zeros inside a body are kept. If nothing
    // else has come, the buffer ends up empty.
    buffer_.erase(buffer_.begin(), first);
    if (buffer_.empty()) return std::nullopt;

    static const std::uint8_t kEnd[] = {'\r', '\n', '\r', '\n'};
    auto end = std::search(buffer_.begin(), buffer_.end(), std::begin(kEnd), std::end(kEnd));
    if (end == buffer_.end()) {
        // Without this check a peer that never sends the empty line would make the buffer grow
        // without limit.
        if (buffer_.size() > kMaxHeaderBytes) error_ = "header block too large";
        return std::nullopt;
    }
    const std::size_t headerSize = static_cast<std::size_t>(end - buffer_.begin());
    if (headerSize > kMaxHeaderBytes) {
        error_ = "header block too large";
        return std::nullopt;
    }
    std::string block(buffer_.begin(), end);

    HttpRequest req;
    std::size_t pos = 0;
    bool firstLine = true;
    // The block excludes the final line break, so the last line ends at block.size(); pos then
    // becomes size + 2 and the loop stops.
    while (pos <= block.size()) {
        std::size_t eol = block.find("\r\n", pos);
        if (eol == std::string::npos) eol = block.size();
        std::string line = block.substr(pos, eol - pos);
        pos = eol + 2;
        if (firstLine) {
            firstLine = false;
            auto sp1 = line.find(' ');
            auto sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp1 == std::string::npos || sp2 == std::string::npos) {
                error_ = "bad request line";
                return std::nullopt;
            }
            req.method = line.substr(0, sp1);
            // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 7 - 4 - 1 = 2
            // characters from 5: "/a".
            req.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
            if (req.method != "POST" && req.method != "GET") {
                error_ = "unsupported method " + req.method;
                return std::nullopt;
            }
            continue;
        }
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        req.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }

    std::size_t length = 0;
    if (auto cl = req.header("Content-Length")) {
        // Nine digits reach at most 999,999,999, which fits even a 32-bit unsigned long, so stoul
        // cannot throw. Without the header the body is taken as empty.
        if (cl->empty() || cl->size() > 9 ||
            !std::all_of(cl->begin(), cl->end(), [](char c) { return c >= '0' && c <= '9'; })) {
            error_ = "bad Content-Length";
            return std::nullopt;
        }
        length = std::stoul(*cl);
        if (length > kMaxBodyBytes) {
            error_ = "body too large";
            return std::nullopt;
        }
    }
    const std::size_t total = headerSize + 4 + length;
    // Nothing has been consumed yet, so a later call parses the same header block again once more
    // of the body is in.
    if (buffer_.size() < total) return std::nullopt;
    req.body.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(headerSize + 4),
                    buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    // Bytes after this request stay as the start of the next one.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    return req;
}

Bytes formatReply(const HttpReply& reply) {
    const char* reason = reply.status == 200 ? "OK" : reply.status == 404 ? "Not Found" : "Error";
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason + "\r\n";
    for (const auto& [k, v] : reply.headers)
        head += k + ": " + v + "\r\n";
    // A declared length replaces just the number in the header; the body goes out at its real
    // size.
    head += "Content-Length: " + std::to_string(reply.declaredLength.value_or(reply.body.size())) + "\r\n\r\n";
    Bytes out(head.begin(), head.end());
    out.insert(out.end(), reply.body.begin(), reply.body.end());
    return out;
}

} // namespace firmsim
