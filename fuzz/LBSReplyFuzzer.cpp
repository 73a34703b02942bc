// The map web services' replies as a broken or hostile server may send them:
// the JSON stage and both whole readers (place search, geocoding). Reading
// must end, refuse nesting past its limit without recursing that deep, and
// agree with itself: a reply read as JSON by one reader is JSON to the other.
#include "locator/LBSReplyReader.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

int depthOf(const foundation::Value& value) {
    int deepest = 0;
    if (const auto* items = value.arrayPtr())
        for (const auto& item : *items)
            deepest = std::max(deepest, depthOf(item) + 1);
    if (const auto* entries = value.dictionaryPtr())
        for (const auto& [key, item] : *entries)
            deepest = std::max(deepest, depthOf(item) + 1);
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> body(data, data + size);
    const auto json = LBSReadJson(body);
    if (json && depthOf(*json) > kLBSMaxJsonDepth) std::abort();
    for (int function : {0, 1}) {
        const LBSReply reply = LBSReadReply(body, function);
        if (reply.result && reply.error) std::abort();
        if (reply.result && !json) std::abort();
    }
    return 0;
}
