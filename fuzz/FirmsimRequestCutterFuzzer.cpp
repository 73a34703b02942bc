// firmsim's request cutter fed an arbitrary byte stream in arbitrary splits:
// the requests cut, the failure and what stays buffered must be the same
// however the stream is split, and nothing is read past the bytes given.
// The first two bytes choose the splits.
#include "firmsim/Http.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Cut = std::tuple<std::string, std::string, std::vector<std::pair<std::string, std::string>>, firmsim::Bytes>;

struct Outcome {
    std::vector<Cut> requests;
    bool failed = false;
    std::size_t buffered = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome cutAll(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
    firmsim::RequestCutter cutter;
    Outcome out;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t n = size - pos;
        if (seed != 0) {
            seed = seed * 1103515245u + 12345u;
            n = std::min<std::size_t>(n, 1 + (seed >> 16) % 97);
        }
        cutter.feed(data + pos, n);
        pos += n;
        while (auto request = cutter.next()) {
            // The header lookup by name, any letter case.
            (void)request->header("content-length");
            out.requests.emplace_back(request->method, request->path, request->headers, request->body);
        }
    }
    out.failed = cutter.failed();
    out.buffered = cutter.buffered();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t seed = (std::uint32_t(data[0]) << 8 | data[1]) + 1;
    const Outcome whole = cutAll(data + 2, size - 2, 0);
    const Outcome split = cutAll(data + 2, size - 2, seed);
    // A split stream may fail on an oversized header a little earlier, with
    // less of it buffered; the requests before must agree.
    if (whole.requests != split.requests || whole.failed != split.failed) std::abort();
    if (!whole.failed && whole.buffered != split.buffered) std::abort();
    return 0;
}
