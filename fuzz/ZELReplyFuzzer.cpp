// The reply side of the connection: HTTP cutting by Content-Length, the ETag
// status, opening and inflating, fed an arbitrary byte stream in arbitrary
// splits. The first two bytes choose the splits; the messages must be the
// same however the stream is split.
#include "kit/ZELHttpConnectionContext.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELSessionKey.h"

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

class Reader : public ZELConnectionContextDelegate {
public:
    std::shared_ptr<ZELNetMessage> context(ZELConnectionContext&, ZELRequestObserver*,
                                           const std::string&) override {
        return nullptr;
    }
    void contextResponseDataToParserForIdentifier(ZELConnectionContext&, const std::vector<std::uint8_t>&,
                                                  ZELRequestObserver*,
                                                  const std::optional<std::string>&) override {}
    void contextResponseErrorWithPackages(ZELConnectionContext&, const ZELError&,
                                          const std::vector<std::shared_ptr<ZELWritePackage>>*) override {}
    std::shared_ptr<ZELNetMessage> httpContext(ZELConnectionContext&,
                                               const ZELHTTPResponse& response) override {
        return ZELMessageWithResponse(response);
    }
};

using Outcome = std::tuple<std::int32_t, bool, int, std::vector<std::uint8_t>>;

// Feeds one stream to a fresh context and collects each message as a tuple that can be compared. A
// seed of 0 hands everything over in one append; any other seed cuts it into pieces. The fresh
// context keeps one pass from leaving bytes behind for the next.
std::vector<Outcome> readAll(const std::uint8_t* data, std::size_t size, std::uint32_t seed,
                             std::vector<std::uint8_t>& rest) {
    Reader reader;
    ZELHttpConnectionContext context;
    context.setDelegate(&reader);
    std::vector<Outcome> out;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t n = size - pos;
        if (seed != 0) {
            // The same seed gives the same cuts, so a failing input can be replayed. Seed 1
            // becomes 1103527590, whose upper half is 16838; 16838 % 64 is 6, so the first piece
            // is 7 bytes, or fewer if the stream ends sooner.
            seed = seed * 1103515245u + 12345u;
            n = std::min<std::size_t>(n, 1 + (seed >> 16) % 64);
        }
        context.appendData(data + pos, n);
        pos += n;
        // One piece may complete several messages, so they are all taken out before more bytes go
        // in.
        while (auto message = context.getMessageFromCurrentContext()) {
            out.emplace_back(message->packageID, message->isError, message->error ? message->error->code : 0,
                             message->data);
        }
    }
    rest = context.recBuffer();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed session key, so that an input is opened with the same key on each run.
    _zel_key_ key;
    key.length = 16;
    std::memcpy(key.bytes, "FuzzSessionKey16", 16);
    ZELSetSessionKeyForTesting(key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Adding 1 gives 1 to 65536, never the 0 that means an uncut stream.
    const std::uint32_t seed = (std::uint32_t(data[0]) << 8 | data[1]) + 1;
    std::vector<std::uint8_t> restWhole, restSplit;
    const auto whole = readAll(data + 2, size - 2, 0, restWhole);
    const auto split = readAll(data + 2, size - 2, seed, restSplit);
    // Bytes still waiting must match too, so a cut that loses part of an unfinished message is
    // caught.
    if (whole != split || restWhole != restSplit) std::abort();
    return 0;
}
