/*
 * Serves the demo documents from two folders, one for pages and one for pictures, as replies to
 * web requests. installWebDocuments sets one handler for each route; a handler cuts the route's
 * prefix off the request path, checks the rest as a name and reads that file. A refused name, a
 * missing file and a failed read all end in the same not-found reply. Files are read anew on each
 * request, with no state kept between them.
 */
#include "firmsim/web/WebDocuments.h"

#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace firmsim {

namespace {

// Only plain names below the folder: letters, digits, "-", "_", "." and
// "/" between parts, never "..".
bool isSafeName(const std::string& name) {
    // ".." is refused anywhere in the name, not just as a whole part, so "a..b.html" fails as well
    // as "../x".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::string contentTypeFor(const std::string& name) {
    const auto dot = name.rfind('.');
    // The extension is compared as written, so "a.png" is a picture while "a.PNG", like a name
    // with no dot, goes out as plain bytes.
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (ext == "html" || ext == "htm") return "text/html; charset=utf-8";
    if (ext == "png") return "image/png";
    if (ext == "css") return "text/css; charset=utf-8";
    if (ext == "txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// A file's bytes; not found for anything but a file that reads whole (a
// folder, "/web/." among them, cannot be read: the stream throws).
std::optional<WebReply> serveFile(const std::string& path, const std::string& name) {
    // The error_code overload reports a missing path as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return WebReply::notFound();
    std::ifstream in(path, std::ios::binary);
    if (!in) return WebReply::notFound();
    WebReply reply;
    reply.contentType = contentTypeFor(name);
    try {
        reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return WebReply::notFound();
    }
    return reply;
}

} // namespace

void installWebDocuments(Server& server, const std::string& folder) {
    const std::string pages = folder.empty() ? defaultResourceDir() + "/firmsim/web" : folder;
    const std::string images = defaultResourceDir() + "/images";
    // The handler holds its own copy of the folder path, as it runs long after this function has
    // returned.
    server.web().set("/web/", [pages](const WebRequest& request) -> std::optional<WebReply> {
        // 5 is the length of "/web/": "/web/risk.html" leaves "risk.html". Change it together with
        // the route.
        const std::string name = request.path.substr(5);
        if (!isSafeName(name)) return WebReply::notFound();
        return serveFile(pages + "/" + name, name);
    });
    server.web().set("/web/img/", [images](const WebRequest& request) -> std::optional<WebReply> {
        const std::string name = request.path.substr(9);
        // 9 is the length of "/web/img/". Pictures lie directly in their folder, so a "/" that
        // isSafeName allows is refused here.
        if (!isSafeName(name) || name.find('/') != std::string::npos) return WebReply::notFound();
        return serveFile(images + "/" + name, name);
    });
}

std::string webDocumentAddress(const Server& server, const std::string& name) {
    return "http://127.0.0.1:" + std::to_string(server.port()) + "/web/" + name;
}

} // namespace firmsim
