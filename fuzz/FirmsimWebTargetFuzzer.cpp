// firmsim's plain-GET targets ("/path?x=1&y=2") as any client may send them:
// the target is split into path, query and unescaped pairs, and answered by
// the demo server's web routes (documents, the map services). Splitting must
// keep the path free of the query, and every route must answer or pass.
#include "firmsim/Server.h"
#include "firmsim/WebRoutes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not started: its routes are called here directly.
    static auto* server = new firmsim::Server([] {
        firmsim::Options options;
        options.demo = true;
        return options;
    }());
    const std::string target(reinterpret_cast<const char*>(data), size);
    const firmsim::WebRequest request = firmsim::parseWebTarget(target);
    if (request.path.find('?') != std::string::npos) std::abort();
    if (request.path.size() + request.query.size() > target.size()) std::abort();
    if (auto reply = server->web().answer(request)) {
        if (reply->status < 100 || reply->status > 599) std::abort();
    }
    return 0;
}
